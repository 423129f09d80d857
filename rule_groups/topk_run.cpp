#include "rule_groups/topk_run.h"

#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "rule_groups/call_error.h"
#include "rule_groups/memory.h"
#include "rule_groups/row_enumeration.h"
#include "rule_groups/row_prefix_tree.h"
#include "rule_groups/rule_writer.h"

namespace rule_groups {

namespace {

constexpr int32_t maxRows = 32767;

struct Timestamp {
    long seconds;
    long milliseconds;
};

Timestamp takeTimestamp() {
    timeval now;
    gettimeofday(&now, nullptr);
    return {static_cast<long>(now.tv_sec), static_cast<long>(now.tv_usec / 1000)};
}

double secondsBetween(const Timestamp& start, const Timestamp& end) {
    return (end.milliseconds - start.milliseconds) / 1000.0 +
           static_cast<double>(end.seconds - start.seconds);
}

bool reportArgument(FILE* out, const char* name, const char* problem) {
    printRuleError(out, "Error: %s: %s\n", name, problem);
    return false;
}

// *created, when asked for, tells whether the file came into being with this open.
FILE* openForAppending(FILE* out, const char* path, bool* created = nullptr) {
    if (created != nullptr) *created = access(path, F_OK) != 0;
    FILE* file = std::fopen(path, "a+");
    if (file == nullptr) printRuleError(out, "Error: %s: cannot open for appending\n", path);
    return file;
}

// Opened only once the input is known to be good, so a bad call leaves both files as they
// were; when one cannot be opened, neither is written nor left behind newly created.
bool openOutputFiles(RunContext& run) {
    bool statusCreated = false;
    run.statusOut = openForAppending(run.out, run.statusFile, &statusCreated);
    if (run.statusOut == nullptr) return false;
    run.ruleOut = openForAppending(run.out, run.ruleFile);
    if (run.ruleOut != nullptr) return true;
    std::fclose(run.statusOut);
    run.statusOut = nullptr;
    if (statusCreated) std::remove(run.statusFile);
    return false;
}

void closeOutputFiles(RunContext& run) {
    std::fclose(run.statusOut);
    std::fclose(run.ruleOut);
    run.statusOut = nullptr;
    run.ruleOut = nullptr;
}

// Searches, or writes the single rule when no positive row is left to enumerate, then
// writes the results and the time the mining took.
void mineAndWrite(RunContext& run, RowHeaderTable* header, RowPrefixTree* tree,
                  const Timestamp& start) {
    if (header->posEntryCount != 0) {
        searchRuleGroups(run, header, tree);
    } else {
        writeSingleRule(run, header);
    }
    Timestamp end = takeTimestamp();
    writeRuleGroups(run);
    std::fprintf(run.out, "Runtime: %.3f\n", secondsBetween(start, end));
}

}  // namespace

bool checkRunArguments(const TopKArguments& args, FILE* out) {
    if (args.pTrans < 0) return reportArgument(out, "pTrans", "must not be negative");
    if (args.nTrans < 0) return reportArgument(out, "nTrans", "must not be negative");
    if (args.numItems < 1) return reportArgument(out, "numItems", "must be at least 1");
    if (args.kValue < 1) return reportArgument(out, "kValue", "must be at least 1");
    if (static_cast<int64_t>(args.pTrans) + args.nTrans > maxRows) {
        return reportArgument(out, "pTrans + nTrans", "must be at most 32767");
    }
    // Rule group numbers and the store's capacity kValue * posCount + 1 are 32-bit.
    if (static_cast<int64_t>(args.kValue) * args.pTrans >= INT32_MAX) {
        return reportArgument(out, "kValue", "kValue * pTrans must be below 2147483647");
    }
    return true;
}

bool runTopKMining(const TopKArguments& args, FILE* out) {
    if (!checkRunArguments(args, out)) return false;
    RunContext run = newRunContext(args, out);
    Timestamp start = takeTimestamp();
    allocTopKLists(run);
    RowHeaderTable* header = newRowHeaderTable(run.totalRows, run.totalRows);
    RowPrefixTree* tree = buildRowPrefixTree(run, header);
    bool done = tree != nullptr && openOutputFiles(run);
    if (done) {
        mineAndWrite(run, header, tree, start);
        closeOutputFiles(run);
    }
    freeRowPrefixTree(tree);
    freeRowHeaderTable(header);
    releaseRunTables(run);
    return done;
}

}  // namespace rule_groups
