// The shortest antecedents drawn from a rule group's items that leave out the training rows
// of the other classes, but for at most `exceptions` of them. Every item of the group holds
// in all of its rows, so an antecedent leaves out a row when one of its items is missing
// from that row: a set cover of the rows to leave out. Covers are searched exactly up to
// maxLength items, visiting at most nodeBudget search nodes; when none is found, one greedy
// cover (maybe longer, with no exception) stands for the group.
#pragma once

#include <vector>

#include "quorant/classifier/row_set.h"

namespace quorant::classifier {

struct ShortRuleLimits {
    int maxLength;
    int maxRules;
    int nodeBudget;
    int exceptions;
};

// At most maxRules antecedents, each ascending item ids; empty when no antecedent from the
// group's items leaves out the rows. itemRows holds the training rows of each item id.
std::vector<std::vector<int>> findShortRules(std::vector<int> groupItems, const RowSet& outside,
                                             const std::vector<RowSet>& itemRows,
                                             const ShortRuleLimits& limits);

}  // namespace quorant::classifier
