// Stand-alone driver: one call of the rule group miner with the arguments of
// RCBTClassifier.constructTopKRules, in the same order, made through the C++ API (which
// prints what the JNI entry prints, and appends the status block to "status.tmp").
// SIGINT and SIGTERM stop a call cleanly: nothing is appended to either file.
// Exit status: 0 after a run, 1 when the call rejected its input, 2 for a usage error,
// 130 or 143 when SIGINT or SIGTERM stopped the call.
#include <optional>
#include <string>

#include "drivers/call_watch.h"
#include "drivers/driver_arguments.h"
#include "miners/quorant.h"

static const char usage[] =
    "usage: quorant-run [--progress] DATAFILE CLASSLABEL SUPPORT PTRANS NTRANS NUMITEMS KVALUE "
    "RULEFILE\n"
    "Mines the top-k covering rule groups of every row of class CLASSLABEL in DATAFILE,\n"
    "appends them to RULEFILE and a summary to status.tmp in the working directory.\n"
    "--progress shows the search's progress on standard error, as it is shown by default\n"
    "when standard error is a terminal.\n";

static const char hostStatusFile[] = "status.tmp";

int main(int argc, char** argv) {
    bool progressAsked = call_watch::takeProgressOption(&argc, &argv);
    int numbers[6];
    bool numeric = argc == 9;
    for (int i = 0; numeric && i < 6; ++i) numeric = parseInt(argv[2 + i], &numbers[i]);
    int usageStatus = usageExitStatus(argc, argv, usage, numeric);
    if (usageStatus >= 0) return usageStatus;
    static miners::CallMonitor monitor;
    call_watch::stopOnSignals(&monitor);
    miners::RuleGroupArguments args{argv[1],    numbers[0], numbers[1], numbers[2],
                                    numbers[3], numbers[4], numbers[5], argv[8],
                                    hostStatusFile, &monitor};
    std::optional<call_watch::ProgressLine> progress;
    if (call_watch::ProgressLine::wanted(progressAsked))
        progress.emplace(monitor, call_watch::ProgressWords{"quorant-run", "rows", "rule groups"});
    bool done = miners::mineRuleGroups(args, stdout);
    progress.reset();
    std::fflush(stdout);
    std::string left = std::string("nothing was appended to ") + argv[8] + " or " + hostStatusFile;
    return call_watch::exitStatus(done, "quorant-run", left.c_str());
}
