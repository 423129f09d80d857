// One call of the rule group miner without the JNI boundary: argument checks, the run over
// a context of its own that owns every table, the output files and the timing.
#pragma once

#include "quorant/tables.h"

namespace quorant {

// The first line a call prints, before its arguments, without a line end.
extern const char callBanner[];

// The arguments as the call echoes them, up to the rule file.
void printCallArguments(FILE* out, const TopKArguments& args);

// Echoes the rule file and runs; the memory the run freed goes back to the system.
bool echoRuleFileAndRun(const TopKArguments& args, FILE* out);

// Checks the arguments of a call against what the run can handle; prints one "Error: ..."
// line on out and answers false for the first one that breaks the contract.
bool checkRunArguments(const TopKArguments& args, FILE* out);

// One run over the arguments, printing its lines on out; answers false, after printing why,
// when they or the input were rejected. Nothing the run made is left behind either way.
bool runTopKMining(const TopKArguments& args, FILE* out);

}  // namespace quorant
