// The run's owned tables made from the plain vectors the tests write their cases in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "quorant/tables.h"

namespace quorant {

template <typename T>
Block<T> blockOf(const std::vector<T>& values) {
    Block<T> block = allocBlock<T>(values.size());
    std::copy(values.begin(), values.end(), block.get());
    return block;
}

// A transposed table holding the given row lists, by frequent index.
inline TransposedTable transposedTableOf(const std::vector<std::vector<int16_t>>& lists) {
    std::vector<int32_t> capacity;
    for (const std::vector<int16_t>& list : lists) {
        capacity.push_back(static_cast<int32_t>(list.size()));
    }
    TransposedTable table = newTransposedTable(capacity.data(), static_cast<int32_t>(lists.size()));
    for (size_t f = 0; f < lists.size(); ++f) {
        std::copy(lists[f].begin(), lists[f].end(), table.rowList[f]);
        table.rowListLength[f] = static_cast<int16_t>(lists[f].size());
    }
    return table;
}

}  // namespace quorant
