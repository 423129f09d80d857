#include "quorant/topk_run.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "common/allocation.h"
#include "common/file_owner.h"
#include "common/run_clock.h"
#include "quorant/call_error.h"
#include "quorant/row_enumeration.h"
#include "quorant/row_numbering.h"
#include "quorant/row_prefix_tree.h"
#include "quorant/rule_writer.h"
#include "quorant/topk_seeding.h"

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

// The run's two output files, owned here and lent to the writer; a file this call created
// goes again when the call writes nothing to it.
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
bool openOutputFiles(const miners::RuleGroupArguments& args, FILE* out, OutputFiles& files) {
    bool created = false;
    files.status = openForAppending(out, args.statusFile, &created);
    if (files.status == nullptr) return false;
    if (created) files.statusCreated = args.statusFile;
    files.rules = openForAppending(out, args.ruleFile, &created);
    if (files.rules == nullptr) return false;
    if (created) files.rulesCreated = args.ruleFile;
    return true;
}

// The status block and the rule groups are appended only once the search has ended, so a
// cancelled search appends nothing.
bool reportCancelled(const miners::RuleGroupArguments& args, FILE* out) {
    callError.print(out, "Error: constructTopKRules: cancelled; %s and %s are left as they were\n",
                   args.ruleFile, args.statusFile);
    return false;
}

bool checkRunArguments(const miners::RuleGroupArguments& args, FILE* out) {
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

// Every kept positive row's top-k list, seeded with single-item groups.
TopKResults seededResults(const miners::RuleGroupArguments& args, const LoadedData& loaded) {
    TopKResults results = newTopKResults(loaded.rows, args.kValue, loaded.stats.frequentItemCount);
    seedTopKLists(results, loaded.stats, loaded.rowLists);
    return results;
}

// Searches the root table for better groups than the seeded ones; answers false when the
// caller cancelled the search.
bool searchBeyondSeeds(const miners::RuleGroupArguments& args, FILE* out, LoadedData& loaded,
                       const HoldingSets& holdings, TopKResults& results) {
    SearchContext search(loaded.rows, holdings, results, args, out);
    searchRuleGroups(search, &loaded.header);
    return args.monitor == nullptr || !args.monitor->cancelRequested();
}

// Searches, or writes the single rule when no positive row is left to enumerate, then
// writes the results and the time the mining took.
bool searchAndWrite(const miners::RuleGroupArguments& args, FILE* out, LoadedData& loaded,
                    const HoldingSets& holdings, TopKResults& results,
                    const common::RunClock& clock) {
    OutputFiles files;
    if (!openOutputFiles(args, out, files)) return false;
    ResultFiles lent{files.status.get(), files.rules.get(), args.classlabel};
    if (loaded.header.posEntryCount == 0) {
        writeSingleRule(loaded.stats, &loaded.header, lent);
    } else if (!searchBeyondSeeds(args, out, loaded, holdings, results)) {
        return reportCancelled(args, out);
    }
    double seconds = clock.seconds();
    writeRuleGroups(results, loaded.rows, lent);
    files.kept = true;
    std::fprintf(out, "Runtime: %.3f\n", seconds);
    return true;
}

}  // namespace

bool runTopKMining(const miners::RuleGroupArguments& args, FILE* out,
                   const miners::TransactionTable* table) {
    if (!checkRunArguments(args, out)) return false;
    if (args.monitor != nullptr) args.monitor->startProgress();
    common::RunClock clock;
    std::optional<LoadedData> loaded = loadData(DataSource{&args, table, out});
    if (!loaded.has_value()) return false;
    int32_t itemCount = loaded->stats.frequentItemCount;
    Block<int32_t> pathOrder = listsInPathOrder(loaded->rowLists, itemCount);
    HoldingSets holdings = recordHoldings(*loaded, pathOrder.get(), args.numItems);
    // The root table's chains lead into the tree, which goes as the run returns.
    RowPrefixTree tree = buildRowPrefixTree(*loaded, pathOrder.get());
    TopKResults results = seededResults(args, *loaded);
    return searchAndWrite(args, out, *loaded, holdings, results, clock);
}

}  // namespace quorant
