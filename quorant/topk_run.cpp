#include "quorant/topk_run.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "common/allocation.h"
#include "common/file_owner.h"
#include "common/run_clock.h"
#include "quorant/call_error.h"
#include "quorant/row_enumeration.h"
#include "quorant/row_prefix_tree.h"
#include "quorant/rule_writer.h"

namespace quorant {

namespace {

constexpr int32_t maxRows = 32767;

bool reportArgument(FILE* out, const char* name, const char* problem) {
    callError.print(out, "Error: %s: %s\n", name, problem);
    return false;
}

// *created, when asked for, tells whether the file came into being with this open.
common::FileOwner openForAppending(FILE* out, const char* path, bool* created = nullptr) {
    if (created != nullptr) *created = access(path, F_OK) != 0;
    common::FileOwner file = common::openFile(path, "a+");
    if (file == nullptr) callError.print(out, "Error: %s: cannot open for appending\n", path);
    return file;
}

// The run's two output files, owned here and lent to the run context while it writes; a
// file this call created goes again when the call writes nothing to it.
struct OutputFiles {
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles() {
        status.reset();
        rules.reset();
        if (!kept && statusCreated != nullptr) std::remove(statusCreated);
        if (!kept && rulesCreated != nullptr) std::remove(rulesCreated);
    }

    common::FileOwner status;
    common::FileOwner rules;
    const char* statusCreated = nullptr;
    const char* rulesCreated = nullptr;
    bool kept = false;
};

// Opened only once the input is known to be good, so a bad call leaves both files as they
// were; when one cannot be opened, neither is written nor left behind newly created.
bool openOutputFiles(RunContext& run, OutputFiles& files) {
    bool created = false;
    files.status = openForAppending(run.out, run.args.statusFile, &created);
    if (files.status == nullptr) return false;
    if (created) files.statusCreated = run.args.statusFile;
    files.rules = openForAppending(run.out, run.args.ruleFile, &created);
    if (files.rules == nullptr) return false;
    if (created) files.rulesCreated = run.args.ruleFile;
    run.statusOut = files.status.get();
    run.ruleOut = files.rules.get();
    return true;
}

// The status block and the rule groups are appended only once the search has ended, so a
// cancelled search appends nothing.
bool reportCancelled(const RunContext& run) {
    callError.print(run.out,
                    "Error: constructTopKRules: cancelled; %s and %s are left as they were\n",
                    run.args.ruleFile, run.args.statusFile);
    return false;
}

// Searches, or writes the single rule when no positive row is left to enumerate, then
// writes the results and the time the mining took.
bool mineAndWrite(RunContext& run, RowHeaderTable* header, const common::RunClock& clock,
                  OutputFiles& files) {
    if (header->posEntryCount != 0) {
        SearchContext search(run);
        searchRuleGroups(search, header);
        if (run.args.monitor != nullptr && run.args.monitor->cancelRequested())
            return reportCancelled(run);
    } else {
        writeSingleRule(run, header);
    }
    double seconds = clock.seconds();
    writeRuleGroups(run);
    files.kept = true;
    std::fprintf(run.out, "Runtime: %.3f\n", seconds);
    return true;
}

}  // namespace

const char callBanner[] = "\n In C++, constructTopKRules";

void printCallArguments(FILE* out, const TopKArguments& args) {
    std::fprintf(out, "datafile: %s \n", args.datafile);
    // The counts follow, each on a line "#name: value ".
    const std::pair<const char*, int32_t> counts[] = {
        {"classlabel", args.classlabel}, {"support", args.support},   {"pTrans", args.pTrans},
        {"nTrans", args.nTrans},         {"numItems", args.numItems}, {"kValue", args.kValue}};
    for (const auto& [name, value] : counts) std::fprintf(out, "#%s: %d \n", name, value);
}

bool echoRuleFileAndRun(const TopKArguments& args, FILE* out) {
    std::fprintf(out, "ruleFile: %s \n", args.ruleFile);
    bool done = runTopKMining(args, out);
    common::returnFreedMemory();
    return done;
}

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
    if (args.monitor != nullptr) args.monitor->startProgress();
    RunContext run = newRunContext(args, out);
    common::RunClock clock;
    allocTopKLists(run);
    RowHeaderTable header = newRowHeaderTable(run.totalRows, run.totalRows);
    std::optional<RowPrefixTree> tree = buildRowPrefixTree(run, &header);
    OutputFiles files;
    return tree.has_value() && openOutputFiles(run, files) &&
           mineAndWrite(run, &header, clock, files);
}

}  // namespace quorant
