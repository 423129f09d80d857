// Row enumeration search over the root table and its projected tables.
#pragma once

#include "rule_groups/run_context.h"

void searchRuleGroups(RowHeaderTable* header, RowPrefixTree* tree);
