/*
 * These tests check the JNI entry, which prints a banner, echoes its arguments and rejects a path
 * whose string gives no characters. callError keeps the last rejection's line until the next call
 * resets it. callRunning marks a run in progress, and a second call during that run is refused. A
 * FIFO holds the first call inside its run long enough for the overlap to happen. The logged entry
 * redirects what the host call would print into a log file and its status into a chosen file, so
 * standard output stays empty.
 */
#include "quorant/jni_entry.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <thread>

#include "tests/common/minimal_jni_env.h"
#include "quorant/call_error.h"
#include "tests/common/test_files.h"

namespace quorant {
namespace {

class EntryTest : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        writeTextFile("data.txt", "@data\n1 2 1\n1 2 3 1\n2 3 2\n9 9 -5 1\n");
    }
};

// Stands in for a GetStringUTFChars that yields no characters, so a non-null jstring still counts
// as an unreadable path.
const char* JNICALL failConversion(JNIEnv*, jstring, jboolean*) { return nullptr; }

TEST(ConstructTopKRules, PathStringsThatGiveNoCharactersRunNothing) {
    MinimalJniEnv working;
    // The copy keeps every working function and swaps only the string conversion.
    JNINativeInterface_ failing = *working.env()->functions;
    failing.GetStringUTFChars = failConversion;
    JNIEnv failingEnv;
    failingEnv.functions = &failing;
    jstring path = MinimalJniEnv::toJString("data.txt");
    const std::string banner = "\n In C++, constructTopKRules";
    ::testing::internal::CaptureStdout();
    // The datafile conversion fails before the echo, so only the banner precedes the error.
    EXPECT_FALSE(constructTopKRulesCall(&failingEnv, path, 1, 1, 2, 1, 4, 1, path));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              banner + "\nError: datafile: cannot read the path string\n");
    ::testing::internal::CaptureStdout();
    // A null jstring is rejected the same way as a failed conversion.
    EXPECT_FALSE(constructTopKRulesCall(working.env(), nullptr, 1, 1, 2, 1, 4, 1, path));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              banner + "\nError: datafile: cannot read the path string\n");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(constructTopKRulesCall(working.env(), path, 1, 1, 2, 1, 4, 1, nullptr));
    std::string printed = ::testing::internal::GetCapturedStdout();
    // rfind finds the last "#kValue", which ends the echo, so only the tail after the full echo is
    // compared.
    EXPECT_EQ(printed.substr(printed.rfind("#kValue")),
              "#kValue: 1 \n\nError: ruleFile: cannot read the path string\n");
    // callError keeps the line without its trailing newline.
    EXPECT_STREQ(callError.line(), "Error: ruleFile: cannot read the path string");
}

// A host learns why the last call was rejected, and that a later call ran.
TEST_F(EntryTest, LastCallKeepsItsErrorLineUntilTheNextCall) {
    MinimalJniEnv jni;
    jstring rules = MinimalJniEnv::toJString("rules.txt");
    ::testing::internal::CaptureStdout();
    constructTopKRulesCall(jni.env(), MinimalJniEnv::toJString("missing.txt"), 1, 1, 2, 1, 4, 1,
                           rules);
    // The line is copied now because the next call resets it.
    std::string rejected = callError.line();
    constructTopKRulesCall(jni.env(), MinimalJniEnv::toJString("data.txt"), 1, 1, 2, 1, 4, 1,
                           rules);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rejected, "Error: missing.txt: cannot open for reading");
    EXPECT_STREQ(callError.line(), "");
}

// The first call waits inside its run, reading a pipe, while the second one starts.
TEST_F(EntryTest, CallThatOverlapsARunningOneIsRefused) {
    // Opening a FIFO for reading blocks until a writer opens it, which keeps the first call inside
    // its run.
    ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
    MinimalJniEnv jni;
    ::testing::internal::CaptureStdout();
    // It starts true, so a false afterwards shows that the first call itself returned false.
    bool firstDone = true;
    std::thread first([&] {
        firstDone = constructTopKRulesCall(jni.env(), MinimalJniEnv::toJString("pipe.txt"), 1, 1, 2,
                                           1, 4, 1, MinimalJniEnv::toJString("rules.txt"));
    });
    while (!callRunning()) std::this_thread::yield();
    EXPECT_FALSE(constructTopKRulesCall(jni.env(), MinimalJniEnv::toJString("data.txt"), 1, 1, 2, 1,
                                        4, 3, MinimalJniEnv::toJString("rules.txt")));
    // An empty pipe lets the first call go on to the end of its input.
    close(open("pipe.txt", O_WRONLY));
    first.join();
    std::string printed = ::testing::internal::GetCapturedStdout();
    // The first call reads an empty pipe, finds no "@data" line and fails.
    EXPECT_FALSE(firstDone);
    EXPECT_NE(printed.find("\nError: constructTopKRules: refused while another call is running\n"),
              std::string::npos);
    EXPECT_NE(printed.find("Error: pipe.txt: no line beginning with \"@data\"\n"),
              std::string::npos);
    // The refusal comes before the first call ends, so the first call's read error is the last
    // line set.
    EXPECT_STREQ(callError.line(), "Error: pipe.txt: no line beginning with \"@data\"");
    EXPECT_FALSE(callRunning());
    EXPECT_EQ(readTextFile("rules.txt"), "(none)");
}

// The run time is the one line two runs may print differently.
std::string withoutRuntime(const std::string& printed) {
    // The digits of the run time become "-" so two logs of the same run compare equal.
    return std::regex_replace(printed, std::regex("Runtime: [0-9.]+"), "Runtime: -");
}

// The logged route makes the host call: the log holds what the host call prints, the
// chosen status file what it appends to status.tmp, and standard output stays empty.
TEST_F(EntryTest, LoggedCallWritesTheHostCallsBytesToItsFiles) {
    MinimalJniEnv jni;
    const jstring rules = MinimalJniEnv::toJString("rules.txt");
    struct Case {
        const char* name;
        const char* datafile;
        jint support, kValue;
        jboolean answer;
    };
    const Case cases[] = {
        {"a run", "data.txt", 1, 2, JNI_TRUE},
        {"a run with no group", "data.txt", 3, 1, JNI_TRUE},
        {"a rejected file", "missing.txt", 1, 1, JNI_FALSE},
    };
    for (const Case& c : cases) {
        jstring data = MinimalJniEnv::toJString(c.datafile);
        ::testing::internal::CaptureStdout();
        // The plain call runs first as a reference, and its printed text, error line and rule file
        // are kept.
        constructTopKRulesCall(jni.env(), data, 1, c.support, 2, 1, 4, c.kValue, rules);
        std::string hostPrinted = ::testing::internal::GetCapturedStdout();
        std::string hostError = callError.line();
        std::string hostRules = readTextFile("rules.txt");
        // Removing the rule file means the logged call must write it again for the comparison to
        // hold.
        std::remove("rules.txt");
        // The stale content checks that the log is overwritten rather than appended to.
        writeTextFile("run.log", "left from before\n");

        ::testing::internal::CaptureStdout();
        jboolean answer = Java_miners_NativeCalls_constructTopKRules(
            jni.env(), nullptr, data, 1, c.support, 2, 1, 4, c.kValue, rules,
            MinimalJniEnv::toJString("own.status"), MinimalJniEnv::toJString("run.log"), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(withoutRuntime(readTextFile("run.log")), withoutRuntime(hostPrinted)) << c.name;
        // The logged call's chosen status file must hold what the plain call appended to
        // status.tmp.
        EXPECT_EQ(readTextFile("own.status"), readTextFile("status.tmp")) << c.name;
        EXPECT_EQ(readTextFile("rules.txt"), hostRules) << c.name;
        EXPECT_EQ(callError.line(), hostError) << c.name;
        // Each case removes every output so the next one starts from none.
        std::remove("status.tmp");
        std::remove("own.status");
        std::remove("rules.txt");
    }
}

TEST_F(EntryTest, LoggedCallThatCannotWriteItsLogIsRejectedQuietly) {
    MinimalJniEnv jni;
    ::testing::internal::CaptureStdout();
    jboolean answer = Java_miners_NativeCalls_constructTopKRules(
        jni.env(), nullptr, MinimalJniEnv::toJString("data.txt"), 1, 1, 2, 1, 4, 1,
        MinimalJniEnv::toJString("rules.txt"), MinimalJniEnv::toJString("own.status"),
        MinimalJniEnv::toJString("no/such/folder/run.log"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(answer, JNI_FALSE);
    // Nothing is printed, and only callError tells why the call failed.
    EXPECT_STREQ(callError.line(), "Error: no/such/folder/run.log: cannot open for writing");
    EXPECT_EQ(readTextFile("rules.txt"), "(none)");
    EXPECT_EQ(readTextFile("own.status"), "(none)");
}

// A logged call refused by a running one says so in its log, and touches nothing else.
TEST_F(EntryTest, LoggedCallThatOverlapsARunningOneIsRefusedInItsLog) {
    ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
    MinimalJniEnv jni;
    ::testing::internal::CaptureStdout();
    std::thread first([&] {
        constructTopKRulesCall(jni.env(), MinimalJniEnv::toJString("pipe.txt"), 1, 1, 2, 1, 4, 1,
                               MinimalJniEnv::toJString("rules.txt"));
    });
    while (!callRunning()) std::this_thread::yield();
    jboolean answer = Java_miners_NativeCalls_constructTopKRules(
        jni.env(), nullptr, MinimalJniEnv::toJString("data.txt"), 1, 1, 2, 1, 4, 1,
        MinimalJniEnv::toJString("other.txt"), MinimalJniEnv::toJString("own.status"),
        MinimalJniEnv::toJString("run.log"), 0);
    // Opening and closing a writer releases the first call, which then reads end of input.
    close(open("pipe.txt", O_WRONLY));
    first.join();
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(answer, JNI_FALSE);
    EXPECT_EQ(readTextFile("run.log"),
              "\nError: constructTopKRules: refused while another call is running\n");
    // The refusal goes only to the log, never to standard output.
    EXPECT_EQ(printed.find("refused"), std::string::npos);
    EXPECT_EQ(readTextFile("other.txt"), "(none)");
    EXPECT_EQ(readTextFile("own.status"), "(none)");
}

}  // namespace
}  // namespace quorant
