// The in-place quicksort scheme both miners order by. Its output is part of theirs: elements
// that goesLeft(x, pivot) ranks equal end in exactly the order this scheme produces.
#pragma once

#include <cstdint>

namespace common {

// Elements that goesLeft of the pivot keep their relative order on its left, the others are
// swapped in from the end. The smaller part is sorted by recursion and the larger one by the
// loop, so the stack stays shallow on long runs of equal keys; the parts are disjoint, so
// the order of treating them changes nothing.
template <typename Element, typename GoesLeft>
void partitionOrder(Element* a, int32_t n, GoesLeft goesLeft) {
    while (n >= 2) {
        Element pivot = a[0];
        int32_t j = 1;
        int32_t i = n - 1;
        while (j <= i) {
            Element x = a[j];
            if (goesLeft(x, pivot)) {
                a[j - 1] = x;
                ++j;
            } else {
                a[j] = a[i];
                a[i] = x;
                --i;
            }
        }
        a[j - 1] = pivot;
        int32_t leftCount = j - 1;
        int32_t rightCount = n - j;
        if (leftCount < rightCount) {
            if (leftCount > 1) partitionOrder(a, leftCount, goesLeft);
            a += j;
            n = rightCount;
        } else {
            if (rightCount > 1) partitionOrder(a + j, rightCount, goesLeft);
            n = leftCount;
        }
    }
}

// Orders the n values of indexes by ascending key[value] with the partition ordering; a value
// goes left of the pivot when its key is at most the pivot's.
inline void sortIndexByKey(int32_t* indexes, int32_t n, const int32_t* key) {
    partitionOrder(indexes, n, [key](int32_t x, int32_t p) { return key[x] <= key[p]; });
}

}  // namespace common
