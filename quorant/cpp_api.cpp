// The C++ route into the rule group miner (include/miners/quorant.h): the host entry's
// call without the JNI boundary.
#include "miners/quorant.h"

#include <algorithm>

#include "quorant/call_error.h"
#include "quorant/topk_run.h"

namespace miners {

namespace {

quorant::TopKArguments runArguments(const RuleGroupArguments& args) {
    return {args.datafile, args.classlabel, args.support,  args.pTrans,     args.nTrans,
            args.numItems, args.kValue,     args.ruleFile, args.statusFile, args.monitor};
}

// A table's rows are named as the file route names its data file; its row counts come from
// its labels.
quorant::TopKArguments runArguments(const RuleGroupTableArguments& args) {
    static const char inMemory[] = "(in memory)";
    int32_t pTrans = 0;
    for (int32_t row = 0; row < args.table.rowCount; ++row)
        pTrans += args.table.labels[row] == args.classlabel ? 1 : 0;
    int32_t nTrans = std::max(args.table.rowCount, 0) - pTrans;
    return {inMemory,      args.classlabel, args.support,  pTrans,       nTrans,
            args.numItems, args.kValue,     args.ruleFile, args.statusFile, args.monitor,
            &args.table};
}

bool run(const quorant::TopKArguments& args, FILE* out) {
    using namespace quorant;
    return callGuard.run("constructTopKRules", out, [&] {
        callError.clear();
        std::fputs(callBanner, out);
        printCallArguments(out, args);
        return echoRuleFileAndRun(args, out);
    });
}

}  // namespace

bool mineRuleGroups(const RuleGroupArguments& args, FILE* out) {
    return run(runArguments(args), out);
}

bool mineRuleGroups(const RuleGroupTableArguments& args, FILE* out) {
    return run(runArguments(args), out);
}

const char* lastRuleGroupsError() { return quorant::callError.line(); }

}  // namespace miners
