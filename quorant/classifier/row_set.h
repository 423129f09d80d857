// A set of training rows as bits, all sets of one training the same width, so that two sets
// are equal exactly when their words are.
#pragma once

#include <cstdint>
#include <vector>

namespace quorant::classifier {

class RowSet {
public:
    explicit RowSet(int rows = 0) : words_((rows + 63) / 64) {}
    void set(int row) { words_[row >> 6] |= std::uint64_t{1} << (row & 63); }
    void clear(int row) { words_[row >> 6] &= ~(std::uint64_t{1} << (row & 63)); }
    bool get(int row) const { return (words_[row >> 6] >> (row & 63)) & 1; }
    void andWith(const RowSet& other) {
        for (std::size_t w = 0; w < words_.size(); w++) words_[w] &= other.words_[w];
    }
    void andNot(const RowSet& other) {
        for (std::size_t w = 0; w < words_.size(); w++) words_[w] &= ~other.words_[w];
    }
    bool empty() const {
        for (auto word : words_) if (word) return false;
        return true;
    }
    int count() const {
        int total = 0;
        for (auto word : words_) total += __builtin_popcountll(word);
        return total;
    }
    // The lowest row of the set at or after from; -1 when there is none.
    int next(int from) const {
        for (std::size_t w = from >> 6; w < words_.size(); w++) {
            std::uint64_t word = words_[w];
            if (w == static_cast<std::size_t>(from >> 6)) word &= ~std::uint64_t{0} << (from & 63);
            if (word) return static_cast<int>(w * 64 + __builtin_ctzll(word));
        }
        return -1;
    }
    bool operator<(const RowSet& other) const { return words_ < other.words_; }
    bool operator==(const RowSet& other) const { return words_ == other.words_; }

private:
    std::vector<std::uint64_t> words_;
};

}  // namespace quorant::classifier
