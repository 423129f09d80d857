// One run of the rule group miner: argument checks, then read -> build the tree -> seed the
// top-k lists -> search -> write, with the output files and the timing.
#pragma once

#include <cstdio>

#include "miners/quorant.h"

namespace quorant {

// One run over the arguments, on the rows of the table when there is one (else of the data
// file), printing its lines on out; answers false, after printing why, when they or the input
// were rejected or the call was cancelled. Nothing the run made is left behind either way.
bool runTopKMining(const miners::RuleGroupArguments& args, FILE* out,
                   const miners::TransactionTable* table = nullptr);

}  // namespace quorant
