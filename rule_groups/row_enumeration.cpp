#include "rule_groups/row_enumeration.h"

// The search is not built yet: the lists keep what the seeding put there.
void searchRuleGroups(RowHeaderTable*, RowPrefixTree*) {}
