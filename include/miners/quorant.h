// The rule group miner for C++ programs: the same call as the Java host class's
// constructTopKRules, without a JVM, printing on the stream the caller hands it.
//
// Link against miners::quorant (find_package(miners CONFIG)). One call runs at a time in
// a process; a call that starts while another runs is refused.
#pragma once

#include <cstdint>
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
// (its parameters, progress and run time) on out. Answers false, after printing one
// "Error: ..." line on out, when the library rejected the arguments (a null path among them)
// or the data, or the call was cancelled through its monitor (then
// monitor->cancelRequested() is true); then neither output file is written.
bool mineRuleGroups(const RuleGroupArguments& args, FILE* out);

// A labelled transaction table held in memory. Row r holds the items items[rowStarts[r]] up
// to items[rowStarts[r + 1] - 1], in any order (0 is no item and a repeat counts once, as
// in a file), and is of class labels[r].
struct TransactionTable {
    const int32_t* items;
    const int64_t* rowStarts;  // rowCount + 1 entries, never falling
    const int32_t* labels;     // rowCount entries
    int32_t rowCount;
};

// The arguments of a call on a table in memory: those of a file call without the data file
// and the two row counts, which the call takes from the labels.
struct RuleGroupTableArguments {
    TransactionTable table;
    int classlabel;
    int support;
    int numItems;
    int kValue;
    const char* ruleFile;
    const char* statusFile;
    CallMonitor* monitor = nullptr;
};

// The same search on a table in memory: it appends the same bytes to the rule and status
// files as the call above on a file holding the same rows in the same order, and prints the
// same lines with "(in memory)" for the data file's name. Answers as the call above; an
// item outside 1 .. numItems - 1 names its row (from 0).
bool mineRuleGroups(const RuleGroupTableArguments& args, FILE* out);

// The error line that rejected the last call, or an empty text when it ran.
const char* lastRuleGroupsError();

}  // namespace miners
