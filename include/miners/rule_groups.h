// The rule group miner for C++ programs: the same call as the Java host class's
// constructTopKRules, without a JVM, printing on the stream the caller hands it.
//
// Link against miners::rule_groups (find_package(miners CONFIG)). One call runs at a time in
// a process; a call that starts while another runs is refused.
#pragma once

#include <cstdio>

#include "miners/call_monitor.h"

namespace miners {

// The arguments of one call, as the Java method names them.
struct RuleGroupArguments {
    const char* datafile;    // transactions: a header, "@data", then one row of items per line
    int classlabel;          // the class whose rows the groups cover
    int support;             // the least number of rows of that class a group holds
    int pTrans;              // rows of that class in the file
    int nTrans;              // rows of the other classes
    int numItems;            // item values run from 1 to numItems - 1
    int kValue;              // groups kept per row
    const char* ruleFile;    // the rule groups are appended here
    const char* statusFile;  // the status block is appended here
    CallMonitor* monitor = nullptr;  // progress and cancellation; none when null
};

// Mines the top-k covering rule groups of every row of the class and prints the call's lines
// (its parameters, progress and run time) on out; no path may be null. Answers false, after
// printing one "Error: ..." line on out, when the library rejected the arguments or the
// data, or the call was cancelled through its monitor (then monitor->cancelRequested() is
// true); then neither output file is written.
bool mineRuleGroups(const RuleGroupArguments& args, FILE* out);

// The error line that rejected the last call, or an empty text when it ran.
const char* lastRuleGroupsError();

}  // namespace miners
