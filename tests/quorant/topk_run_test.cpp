/*
 * Runs whole top-k mining calls through runTopKMining inside a scratch folder and checks what they
 * print and what they leave in the rule file and "status.tmp". Every test starts from the
 * fixture's data.txt. run() captures standard output around one call, so a test can compare the
 * printed error text directly. The cases show that each argument check and each data-file check
 * stops before either output file is opened, that failing to open one output file leaves the other
 * unwritten, and that repeated calls append identical blocks.
 */
#include "quorant/topk_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/test_files.h"

namespace quorant {
namespace {

class RunTest : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        // Read with pTrans 2 and nTrans 1, this file gives 2 rows of class 1 and 1 of other
        // classes, as the message of the mismatch case reports.
        writeTextFile("data.txt", "@data\n1 2 1\n1 2 3 1\n2 3 2\n9 9 -5 1\n");
    }

    // One call as the JNI entry makes it, without the echo; returns what the run printed.
    static std::string run(const char* datafile, int32_t pTrans, int32_t nTrans, int32_t numItems,
                           int32_t kValue, const char* ruleFile = "rules.txt",
                           int32_t support = 1) {
        ::testing::internal::CaptureStdout();
        runTopKMining(miners::RuleGroupArguments{datafile, 1, support, pTrans, nTrans, numItems,
                                                 kValue, ruleFile, "status.tmp"},
                      stdout);
        // The run is handed stdout as its stream, so whatever it prints lands in the captured text
        // that this returns.
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(RunTest, BrokenContractsStopBeforeAnyFileIsTouched) {
    struct Case {
        const char* datafile;
        int32_t pTrans, nTrans, numItems, kValue;
        std::string message;
        int32_t support = 1;
    };
    // Worked limits: 30000 + 2768 is 32768, one past 32767. 71583 × 30000 is 2,147,490,000, just
    // above 2147483647.
    const std::vector<Case> cases = {
        {"data.txt", -1, 1, 4, 1, "Error: pTrans: must not be negative\n"},
        {"data.txt", 2, -1, 4, 1, "Error: nTrans: must not be negative\n"},
        {"data.txt", 2, 1, 0, 1, "Error: numItems: must be at least 1\n"},
        {"data.txt", 2, 1, 4, 0, "Error: kValue: must be at least 1\n"},
        {"data.txt", 30000, 2768, 4, 1, "Error: pTrans + nTrans: must be at most 32767\n"},
        {"data.txt", 30000, 1, 4, 71583,
         "Error: kValue: kValue * pTrans must be below 2147483647\n"},
        {"missing.txt", 2, 1, 4, 1, "Error: missing.txt: cannot open for reading\n"},
        {"short.txt", 2, 1, 4, 1, "Error: short.txt: 1 data rows, 3 declared\n"},
        {"data.txt", 3, 0, 4, 1,
         "Error: data.txt: 2 rows of class 1 and 1 of other classes, 3 and 0 declared\n"},
        {"data.txt", 2, 1, 3, 1, "Error: data.txt: line 3: item 3 is outside 1 .. 2\n"},
        // At support 0 every item value counts as frequent.
        {"data.txt", 2, 1, 32768, 1,
         "Error: data.txt: 32768 frequent items at support 0, at most 32767 allowed\n", 0},
    };
    // short.txt declares nothing itself but holds one data row against the three the arguments
    // declare. The two output files are given known contents so the checks after the loop prove
    // that no error path opened them.
    writeTextFile("short.txt", "@data\n1 2 1\n");
    writeTextFile("status.tmp", "old status\n");
    writeTextFile("rules.txt", "old rules\n");
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.datafile, c.pTrans, c.nTrans, c.numItems, c.kValue, "rules.txt", c.support),
                  c.message);
    }
    EXPECT_EQ(readTextFile("status.tmp"), "old status\n");
    EXPECT_EQ(readTextFile("rules.txt"), "old rules\n");
}

TEST_F(RunTest, UnopenableOutputFileWritesNeitherFile) {
    // A rule file that cannot be opened leaves "status.tmp" as it was, or absent.
    EXPECT_EQ(run("data.txt", 2, 1, 4, 1, "no/such/rules.txt"),
              "Error: no/such/rules.txt: cannot open for appending\n");
    // With no status file beforehand, the failed call leaves none behind. The second call shows
    // that an existing one is not truncated either.
    EXPECT_EQ(readTextFile("status.tmp"), "(none)");
    writeTextFile("status.tmp", "old status\n");
    run("data.txt", 2, 1, 4, 1, "no/such/rules.txt");
    EXPECT_EQ(readTextFile("status.tmp"), "old status\n");

    // A directory in place of "status.tmp" makes that open fail. The rules file then stays absent,
    // so the failure on the status file comes before the rule file is written.
    std::remove("status.tmp");
    ASSERT_EQ(mkdir("status.tmp", 0700), 0);
    EXPECT_EQ(run("data.txt", 2, 1, 4, 1), "Error: status.tmp: cannot open for appending\n");
    EXPECT_EQ(readTextFile("rules.txt"), "(none)");
}

TEST_F(RunTest, RepeatedCallsAppendBlocksAndKeepNoMemory) {
    std::string printed = run("data.txt", 2, 1, 4, 2);
    EXPECT_NE(printed.find("Runtime: "), std::string::npos) << printed;
    const std::string status = readTextFile("status.tmp");
    const std::string rules = readTextFile("rules.txt");
    // Each later call appends the same bytes as the first, so the files hold no timing and nothing
    // carried over from an earlier call.
    run("data.txt", 2, 1, 4, 2);
    run("data.txt", 2, 1, 4, 2);
    // A table kept from one call to the next is unreachable once the next call starts, so
    // the leak checker of the sanitizer build reports it.
    EXPECT_EQ(readTextFile("status.tmp"), status + status + status);
    EXPECT_EQ(readTextFile("rules.txt"), rules + rules + rules);
}

}  // namespace
}  // namespace quorant
