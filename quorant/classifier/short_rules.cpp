#include "quorant/classifier/short_rules.h"

#include <algorithm>
#include <map>
#include <set>

namespace quorant::classifier {

namespace {

class CoverSearch {
public:
    CoverSearch(const ShortRuleLimits& limits) : limits_(limits), nodesLeft_(limits.nodeBudget) {}

    // Items that leave out the same rows are interchangeable; the search sees each set once,
    // the sets in the order their first item comes.
    void groupByExcludedRows(const std::vector<int>& items, const RowSet& outside,
                             const std::vector<RowSet>& itemRows) {
        std::map<RowSet, std::size_t> setOf;
        for (int item : items) {
            RowSet excluded = outside;
            excluded.andNot(itemRows[item]);
            if (excluded.empty()) continue;
            auto [at, added] = setOf.emplace(excluded, excludes_.size());
            if (added) {
                excludes_.push_back(excluded);
                itemsExcluding_.emplace_back();
            }
            itemsExcluding_[at->second].push_back(item);
        }
    }

    // Depth-first search for covers of at most the given length: the lowest uncovered row is
    // either left out by one of the chosen sets, so only the sets that leave it out are tried
    // there, or taken as one of the exceptions. A cover reached in several orders is kept
    // once, in ascending order.
    void cover(const RowSet& uncovered, std::vector<int>& chosen, int length, int excepted) {
        if (!chosen.empty() && uncovered.count() <= limits_.exceptions - excepted) {
            std::vector<int> found = chosen;
            std::sort(found.begin(), found.end());
            covers.insert(found);
            return;
        }
        if (uncovered.empty() || static_cast<int>(chosen.size()) == length ||
            static_cast<int>(covers.size()) >= limits_.maxRules || nodesLeft_-- <= 0) {
            return;
        }
        int row = uncovered.next(0);
        for (std::size_t set = 0; set < excludes_.size(); set++) {
            if (!excludes_[set].get(row)) continue;
            RowSet rest = uncovered;
            rest.andNot(excludes_[set]);
            chosen.push_back(static_cast<int>(set));
            cover(rest, chosen, length, excepted);
            chosen.pop_back();
        }
        if (excepted < limits_.exceptions) {
            RowSet rest = uncovered;
            rest.clear(row);
            cover(rest, chosen, length, excepted + 1);
        }
    }

    void greedyCover(const RowSet& outside) {
        RowSet uncovered = outside;
        std::vector<int> chosen;
        while (!uncovered.empty()) {
            int best = -1, bestCount = 0;
            for (std::size_t set = 0; set < excludes_.size(); set++) {
                RowSet covered = excludes_[set];
                covered.andWith(uncovered);
                if (covered.count() > bestCount) {
                    best = static_cast<int>(set);
                    bestCount = covered.count();
                }
            }
            if (best < 0) return;
            chosen.push_back(best);
            uncovered.andNot(excludes_[best]);
        }
        std::sort(chosen.begin(), chosen.end());
        covers.insert(chosen);
    }

    // Each cover of item sets gives one antecedent per choice of an item from every set.
    std::vector<std::vector<int>> expand() const {
        std::vector<std::vector<int>> rules;
        for (const auto& cover : covers) {
            std::vector<int> choice(cover.size());
            do {
                std::vector<int> rule(cover.size());
                for (std::size_t i = 0; i < rule.size(); i++) {
                    rule[i] = itemsExcluding_[cover[i]][choice[i]];
                }
                std::sort(rule.begin(), rule.end());
                rules.push_back(rule);
            } while (static_cast<int>(rules.size()) < limits_.maxRules && nextChoice(choice, cover));
        }
        if (static_cast<int>(rules.size()) > limits_.maxRules) rules.resize(limits_.maxRules);
        return rules;
    }

    // Covers as ascending set numbers, in lexicographic order (a prefix first).
    std::set<std::vector<int>> covers;

private:
    bool nextChoice(std::vector<int>& choice, const std::vector<int>& cover) const {
        for (int i = static_cast<int>(choice.size()) - 1; i >= 0; i--) {
            if (++choice[i] < static_cast<int>(itemsExcluding_[cover[i]].size())) return true;
            choice[i] = 0;
        }
        return false;
    }

    ShortRuleLimits limits_;
    int nodesLeft_;
    std::vector<RowSet> excludes_;
    std::vector<std::vector<int>> itemsExcluding_;
};

}  // namespace

std::vector<std::vector<int>> findShortRules(std::vector<int> items, const RowSet& outside,
                                             const std::vector<RowSet>& itemRows,
                                             const ShortRuleLimits& limits) {
    std::sort(items.begin(), items.end());
    if (outside.empty()) return {{items[0]}};
    CoverSearch search(limits);
    search.groupByExcludedRows(items, outside, itemRows);
    for (int length = 1; length <= limits.maxLength && search.covers.empty(); length++) {
        std::vector<int> chosen;
        search.cover(outside, chosen, length, 0);
    }
    if (search.covers.empty()) search.greedyCover(outside);
    return search.expand();
}

}  // namespace quorant::classifier
