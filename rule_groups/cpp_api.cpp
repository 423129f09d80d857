// The C++ route into the rule group miner (include/miners/rule_groups.h): the host entry's
// call without the JNI boundary.
#include "miners/rule_groups.h"

#include "rule_groups/call_error.h"
#include "rule_groups/topk_run.h"

namespace miners {

namespace {

rule_groups::TopKArguments runArguments(const RuleGroupArguments& args) {
    return {args.datafile, args.classlabel, args.support,  args.pTrans,     args.nTrans,
            args.numItems, args.kValue,     args.ruleFile, args.statusFile, args.monitor};
}

}  // namespace

bool mineRuleGroups(const RuleGroupArguments& args, FILE* out) {
    using namespace rule_groups;
    return callGuard.run("constructTopKRules", out, [&] {
        clearCallError();
        std::fputs(callBanner, out);
        printCallArguments(out, runArguments(args));
        return echoRuleFileAndRun(runArguments(args), out);
    });
}

const char* lastRuleGroupsError() { return rule_groups::lastCallError(); }

}  // namespace miners
