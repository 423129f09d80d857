// The C++ route into the rule group miner (include/miners/quorant.h), and the one sequence
// every call goes through: the JNI entries convert their strings and call it too.
#include "quorant/cpp_api.h"

#include <algorithm>
#include <utility>

#include "common/allocation.h"
#include "common/file_owner.h"
#include "quorant/call_error.h"
#include "quorant/topk_run.h"

namespace miners {

namespace {

const char callBanner[] = "\n In C++, constructTopKRules";

bool reportMissingPath(FILE* out, const char* name) {
    quorant::callError.print(out, "\nError: %s: cannot read the path string\n", name);
    return false;
}

// The arguments as the call echoes them, up to the rule file.
void printCallArguments(FILE* out, const RuleGroupArguments& args) {
    std::fprintf(out, "datafile: %s \n", args.datafile);
    // The counts follow, each on a line "#name: value ".
    const std::pair<const char*, int> counts[] = {
        {"classlabel", args.classlabel}, {"support", args.support},   {"pTrans", args.pTrans},
        {"nTrans", args.nTrans},         {"numItems", args.numItems}, {"kValue", args.kValue}};
    for (const auto& [name, value] : counts) std::fprintf(out, "#%s: %d \n", name, value);
}

// Inside the call guard: the banner and the arguments echoed, the run, and the memory it
// freed given back to the system. A path that is missing rejects the call where the echo
// reaches it.
bool echoAndRun(const RuleGroupArguments& args, const TransactionTable* table, FILE* out) {
    quorant::callError.clear();
    if (args.statusFile == nullptr) return reportMissingPath(out, "statusFile");
    std::fputs(callBanner, out);
    if (args.datafile == nullptr) return reportMissingPath(out, "datafile");
    printCallArguments(out, args);
    if (args.ruleFile == nullptr) return reportMissingPath(out, "ruleFile");
    std::fprintf(out, "ruleFile: %s \n", args.ruleFile);
    bool done = quorant::runTopKMining(args, out, table);
    common::returnFreedMemory();
    return done;
}

bool runCall(const RuleGroupArguments& args, const TransactionTable* table, FILE* out) {
    return quorant::callGuard.run("constructTopKRules", out,
                                  [&] { return echoAndRun(args, table, out); });
}

// A table's rows are named as the file route names its data file; its row counts come from
// its labels.
RuleGroupArguments fileArguments(const RuleGroupTableArguments& args) {
    static const char inMemory[] = "(in memory)";
    int pTrans = 0;
    for (int32_t row = 0; row < args.table.rowCount; ++row)
        pTrans += args.table.labels[row] == args.classlabel ? 1 : 0;
    int nTrans = std::max(args.table.rowCount, 0) - pTrans;
    return {inMemory,      args.classlabel, args.support,  pTrans,          nTrans,
            args.numItems, args.kValue,     args.ruleFile, args.statusFile, args.monitor};
}

}  // namespace

bool mineRuleGroups(const RuleGroupArguments& args, FILE* out) {
    return runCall(args, nullptr, out);
}

bool mineRuleGroups(const RuleGroupTableArguments& args, FILE* out) {
    return runCall(fileArguments(args), &args.table, out);
}

const char* lastRuleGroupsError() { return quorant::callError.line(); }

}  // namespace miners

namespace quorant {

namespace {

// A logged call whose log cannot be written is rejected inside the guard, with an error line
// that is only kept.
bool rejectLog(const char* logPath) {
    return callGuard.run("constructTopKRules", nullptr, [&] {
        callError.clear();
        if (logPath == nullptr) return miners::reportMissingPath(nullptr, "logFile");
        callError.print(nullptr, "Error: %s: cannot open for writing\n", logPath);
        return false;
    });
}

}  // namespace

bool mineRuleGroupsLogged(const miners::RuleGroupArguments& args, const char* logPath) {
    common::FileOwner log = logPath != nullptr ? common::openFile(logPath, "w") : nullptr;
    if (log == nullptr) return rejectLog(logPath);
    return miners::mineRuleGroups(args, log.get());
}

}  // namespace quorant
