// A call watched through its monitor: progress that reaches the total, and a long search
// stopped from another thread that ends at once, leaves no thread behind and appends
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "miners/quorant.h"
#include "tests/common/monitored_call.h"
#include "tests/common/test_files.h"

namespace quorant {
namespace {

using monitored_call::cancelOnceBegun;
using monitored_call::threadsBeforeACall;
using monitored_call::threadsSettleTo;

// 60 rows of each class, each holding a random half of 399 items: the row sets to
// enumerate are far more than a test may take.
std::string randomHalves() {
    std::string text = "@data\n";
    uint64_t state = 5;
    for (int row = 0; row < 120; ++row) {
        for (int item = 1; item < 400; ++item) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            if (state >> 63) text += std::to_string(item) + " ";
        }
        text += row < 60 ? "1\n" : "2\n";
    }
    return text;
}

class MonitoredCall : public InScratchFolder {
protected:
    bool mine(const char* datafile, int pTrans, int nTrans, int numItems, int kValue) {
        miners::RuleGroupArguments args{datafile, 1,      1,           pTrans,      nTrans,
                                        numItems, kValue, "rules.txt", "status.tmp", &monitor_};
        return miners::mineRuleGroups(args, out_.get());
    }

    common::FileOwner out_{std::tmpfile()};
    miners::CallMonitor monitor_;
};

TEST_F(MonitoredCall, ProgressReachesTheTotal) {
    writeTextFile("data.txt", "@data\n1 2 1\n1 2 3 1\n2 3 2\n9 9 -5 1\n");
    ASSERT_TRUE(mine("data.txt", 2, 1, 4, 1));
    miners::CallProgress progress = monitor_.progress();
    EXPECT_GT(progress.total, 0);
    EXPECT_EQ(progress.done, progress.total);
    EXPECT_GT(progress.found, 0);
}

TEST_F(MonitoredCall, CancelledSearchEndsAndAppendsNothing) {
    writeTextFile("data.txt", randomHalves());
    writeTextFile("rules.txt", "earlier rules\n");
    int threadsBefore = threadsBeforeACall();

    bool done = cancelOnceBegun(monitor_, [&] { return mine("data.txt", 60, 60, 400, 100); });

    std::string error =
        "Error: constructTopKRules: cancelled; rules.txt and status.tmp are left as they were";
    EXPECT_FALSE(done);
    EXPECT_EQ(miners::lastRuleGroupsError(), error);
    std::string printed = readBack(out_.get());
    EXPECT_EQ(printed.substr(printed.size() - error.size() - 1), error + "\n");
    EXPECT_LT(monitor_.progress().done, monitor_.progress().total);
    EXPECT_EQ(readTextFile("rules.txt"), "earlier rules\n");
    EXPECT_EQ(readTextFile("status.tmp"), "(none)") << "a status file made by the call is left";
    EXPECT_EQ(threadsSettleTo(threadsBefore), threadsBefore);
}

}  // namespace
}  // namespace quorant
