/*
 * Tests the rule-mining entry points, both `runTopKMining` driven through the process-wide
 * `ruleRun` context and the JNI-style `constructTopKRulesCall`, with its shared
 * `lastRuleCallError` text and `ruleCallRunning` flag. Each `RunTest` case moves into its own
 * temporary folder, so "status.tmp" and the rule file start absent. The cases check three things.
 * Broken parameters or input print exactly one error line and leave existing output files
 * unchanged. Successful runs append identical blocks. A call made while another is running is
 * refused without disturbing the context.
 */
#include "rule_groups/run_context.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "drivers/minimal_jni.h"

namespace {

// Every run works in a fresh folder, since "status.tmp" goes to the working directory.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // `mkdtemp` rewrites the X characters of this writable array in place, so the array must
        // not be a string literal.
        char pattern[] = "/tmp/run_context_test.XXXXXX";
        folder_ = mkdtemp(pattern);
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        // The starting directory is kept so `TearDown` can step back out before deleting the
        // folder.
        home_ = here;
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        writeFile("data.txt", "@data\n1 2 1\n1 2 3 1\n2 3 2\n9 9 -5 1\n");
    }
    void TearDown() override {
        // Leaving the folder first keeps later tests from running inside a deleted directory.
        ASSERT_EQ(chdir(home_.c_str()), 0);
        std::system(("rm -rf " + folder_).c_str());
    }

    static void writeFile(const char* name, const std::string& text) {
        FILE* f = std::fopen(name, "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    static std::string readFile(const char* name) {
        FILE* f = std::fopen(name, "r");
        if (f == nullptr) return "(none)";
        std::string text;
        for (int c = std::getc(f); c != EOF; c = std::getc(f)) text += static_cast<char>(c);
        std::fclose(f);
        return text;
    }

    // One call as the JNI entry makes it, without the echo; returns what the run printed.
    static std::string run(const char* datafile, int32_t pTrans, int32_t nTrans, int32_t numItems,
                           int32_t kValue, const char* ruleFile = "rules.txt", int32_t support = 1) {
        // Every field the run reads is set on each call, so no value carries over from an earlier
        // case. `classlabel` 1 makes class-1 rows the positives.
        ruleRun.datafile = datafile;
        ruleRun.classlabel = 1;
        ruleRun.support = support;
        ruleRun.pTrans = pTrans;
        ruleRun.nTrans = nTrans;
        ruleRun.numItems = numItems;
        ruleRun.kValue = kValue;
        ruleRun.ruleFile = ruleFile;
        ::testing::internal::CaptureStdout();
        // Stdout is captured around the run alone, so callers compare the whole printed text.
        runTopKMining();
        return ::testing::internal::GetCapturedStdout();
    }

    std::string folder_, home_;
};

// Each expected message is compared with everything the run printed, so a failing case may print
// nothing besides its one error line.
TEST_F(RunTest, BrokenContractsStopBeforeAnyFileIsTouched) {
    struct Case {
        const char* datafile;
        int32_t pTrans, nTrans, numItems, kValue;
        std::string message;
        int32_t support = 1;
    };
    // Overflow limits in these cases: 30000 + 2768 = 32768 exceeds 32767, and 71583 * 30000 =
    // 2147490000 passes 2147483647, while 71582 would stay below it.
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
    // "short.txt" holds one data row where three are declared. The two output files are seeded so
    // the later checks show that no failing case created, truncated or appended to them.
    writeFile("short.txt", "@data\n1 2 1\n");
    writeFile("status.tmp", "old status\n");
    writeFile("rules.txt", "old rules\n");
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.datafile, c.pTrans, c.nTrans, c.numItems, c.kValue, "rules.txt", c.support),
                  c.message);
    }
    EXPECT_EQ(readFile("status.tmp"), "old status\n");
    EXPECT_EQ(readFile("rules.txt"), "old rules\n");
}

TEST_F(RunTest, UnopenableOutputFileWritesNeitherFile) {
    // A rule file that cannot be opened leaves "status.tmp" as it was, or absent.
    EXPECT_EQ(run("data.txt", 2, 1, 4, 1, "no/such/rules.txt"),
              "Error: no/such/rules.txt: cannot open for appending\n");
    // "status.tmp" was absent and is still absent, so the rule file's open failure stops the run
    // before the status file is created.
    EXPECT_EQ(readFile("status.tmp"), "(none)");
    writeFile("status.tmp", "old status\n");
    run("data.txt", 2, 1, 4, 1, "no/such/rules.txt");
    EXPECT_EQ(readFile("status.tmp"), "old status\n");

    std::remove("status.tmp");
    // A directory under the status file's name makes opening it for appending fail. The next check
    // shows that the rule file is then never created.
    ASSERT_EQ(mkdir("status.tmp", 0700), 0);
    EXPECT_EQ(run("data.txt", 2, 1, 4, 1), "Error: status.tmp: cannot open for appending\n");
    EXPECT_EQ(readFile("rules.txt"), "(none)");
}

// Three identical runs must leave three copies of the first run's output, so each call appends and
// its results do not depend on the previous call.
TEST_F(RunTest, RepeatedCallsAppendBlocksAndKeepNoMemory) {
    std::string printed = run("data.txt", 2, 1, 4, 2);
    EXPECT_NE(printed.find("Runtime: "), std::string::npos) << printed;
    const std::string status = readFile("status.tmp");
    const std::string rules = readFile("rules.txt");
    run("data.txt", 2, 1, 4, 2);
    run("data.txt", 2, 1, 4, 2);
    // A table kept from one call to the next is unreachable once the next call starts, so
    // the leak checker of the sanitizer build reports it.
    EXPECT_EQ(readFile("status.tmp"), status + status + status);
    EXPECT_EQ(readFile("rules.txt"), rules + rules + rules);
}

// Makes every string conversion fail by returning null.
const char* JNICALL failConversion(JNIEnv*, jstring, jboolean*) { return nullptr; }

TEST(ConstructTopKRules, PathStringsThatGiveNoCharactersRunNothing) {
    MinimalJniEnv working;
    // The failing table copies the working one and replaces only `GetStringUTFChars`.
    JNINativeInterface_ failing = *working.env()->functions;
    failing.GetStringUTFChars = failConversion;
    JNIEnv failingEnv;
    failingEnv.functions = &failing;
    jstring path = MinimalJniEnv::toJString("data.txt");
    const std::string banner = "\n In C++, constructTopKRules";
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(constructTopKRulesCall(&failingEnv, path, 1, 1, 2, 1, 4, 1, path));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              banner + "\nError: datafile: cannot read the path string\n");
    ::testing::internal::CaptureStdout();
    // A null path string gives the same message as a failed conversion.
    EXPECT_FALSE(constructTopKRulesCall(working.env(), nullptr, 1, 1, 2, 1, 4, 1, path));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              banner + "\nError: datafile: cannot read the path string\n");
    ::testing::internal::CaptureStdout();
    // With only the rule path unreadable, the parameters are echoed first. `rfind` takes the
    // output from the last "#kValue" echo on.
    EXPECT_FALSE(constructTopKRulesCall(working.env(), path, 1, 1, 2, 1, 4, 1, nullptr));
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.substr(printed.rfind("#kValue")),
              "#kValue: 1 \n\nError: ruleFile: cannot read the path string\n");
    EXPECT_STREQ(lastRuleCallError(), "Error: ruleFile: cannot read the path string");
}

// A host learns why the last call was rejected, and that a later call ran.
TEST_F(RunTest, LastCallKeepsItsErrorLineUntilTheNextCall) {
    MinimalJniEnv jni;
    jstring rules = MinimalJniEnv::toJString("rules.txt");
    ::testing::internal::CaptureStdout();
    constructTopKRulesCall(jni.env(), MinimalJniEnv::toJString("missing.txt"), 1, 1, 2, 1, 4, 1,
                           rules);
    // The stored error line has no trailing newline. The successful call that follows resets it to
    // an empty string.
    std::string rejected = lastRuleCallError();
    constructTopKRulesCall(jni.env(), MinimalJniEnv::toJString("data.txt"), 1, 1, 2, 1, 4, 1,
                           rules);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rejected, "Error: missing.txt: cannot open for reading");
    EXPECT_STREQ(lastRuleCallError(), "");
}

// The first call waits inside its run, reading a pipe, while the second one starts.
TEST_F(RunTest, CallThatOverlapsARunningOneIsRefused) {
    // Opening a FIFO for reading blocks until a writer opens it, which holds the first call inside
    // its run.
    ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
    MinimalJniEnv jni;
    ::testing::internal::CaptureStdout();
    bool firstDone = true;
    std::thread first([&] {
        firstDone = constructTopKRulesCall(jni.env(), MinimalJniEnv::toJString("pipe.txt"), 1, 1,
                                           2, 1, 4, 1, MinimalJniEnv::toJString("rules.txt"));
    });
    while (!ruleCallRunning.load()) std::this_thread::yield();
    // The refused call passes `kValue` 3. The later check that `ruleRun.kValue` is still 1 shows
    // that a refusal leaves the running call's context alone.
    EXPECT_FALSE(constructTopKRulesCall(jni.env(), MinimalJniEnv::toJString("data.txt"), 1, 1, 2,
                                        1, 4, 3, MinimalJniEnv::toJString("rules.txt")));
    // An empty pipe lets the first call go on to the end of its input.
    close(open("pipe.txt", O_WRONLY));
    // The writer has opened and closed the pipe, so the first call reads end of input and fails on
    // the missing "@data" line.
    first.join();
    std::string printed = ::testing::internal::GetCapturedStdout();
    // `firstDone` starts true, so false here shows that the thread stored the call's result.
    EXPECT_FALSE(firstDone);
    EXPECT_NE(printed.find("\nError: constructTopKRules: refused while another call is running\n"),
              std::string::npos);
    EXPECT_NE(printed.find("Error: pipe.txt: no line beginning with \"@data\"\n"),
              std::string::npos);
    EXPECT_EQ(ruleRun.kValue, 1);
    EXPECT_STREQ(lastRuleCallError(), "Error: pipe.txt: no line beginning with \"@data\"");
    EXPECT_FALSE(ruleCallRunning.load());
    // Neither call ran to the end, so no rule file exists.
    EXPECT_EQ(readFile("rules.txt"), "(none)");
}

}  // namespace
