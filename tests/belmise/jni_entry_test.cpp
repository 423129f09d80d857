/*
 * Drives the clustering's JNI entries through a minimal JNI environment and checks their printed
 * output, their answers and the recorded call error. One test covers null path strings, which stop
 * a call before it runs and reset the cluster count. Another covers calls made while an earlier
 * call is still running, which are refused. A third covers the logged entry, whose log, result
 * file, error and count must match a direct getRegClusterCall made with the same inputs. The tests
 * use the RunTest fixture's scratch data and result paths.
 */
#include "belmise/jni_entry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <thread>

#include "belmise/call_error.h"
#include "miners/belmise.h"
#include "tests/belmise/run_fixture.h"
#include "tests/common/minimal_jni_env.h"

namespace {

using namespace belmise;

using EntryTest = RunTest;

TEST_F(EntryTest, MissingPathStringsRunNothing) {
    // A good run comes first, so a count of 0 afterwards shows that the failed call reset it from
    // 6.
    run(sampleMatrix, 8, 5, 0.2f, 3, 3, 0.2f);
    MinimalJniEnv jni;
    jstring path = MinimalJniEnv::toJString(dataPath_.c_str());
    ::testing::internal::CaptureStdout();
    // With a null datafile jstring, only the banner and then the error are printed.
    Java_clusterers_RegClusterer_getRegCluster(jni.env(), nullptr, nullptr, 8, 5, 0.2, 3, 3, 0.2,
                                               path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\n In C++, getRegCluster\nError: datafile: cannot read the path string\n");
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 0);

    ::testing::internal::CaptureStdout();
    Java_clusterers_RegClusterer_getRegCluster(jni.env(), nullptr, path, 8, 5, 0.2, 3, 3, 0.2,
                                               nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(lastLine(out), "Error: resultfile: cannot read the path string\n");
    // The recorded error line is the printed message without its newline.
    EXPECT_STREQ(callError.line(), "Error: resultfile: cannot read the path string");
    jstring result = MinimalJniEnv::toJString(resultPath_.c_str());
    ::testing::internal::CaptureStdout();
    // A call with both paths readable clears the recorded error.
    Java_clusterers_RegClusterer_getRegCluster(jni.env(), nullptr, path, 8, 5, 0.2, 3, 3, 0.2,
                                               result);
    ::testing::internal::GetCapturedStdout();
    EXPECT_STREQ(callError.line(), "");
    // out still holds the output of the null-resultfile call, which must not have reached the
    // parameter echo.
    EXPECT_EQ(out.find("Current Parameter Setting"), std::string::npos);

    // The C++ API takes a null path as the JNI entry takes a path string it cannot read.
    miners::RegClusterArguments args{nullptr, 8, 5, 0.2, 3, 3, 0.2, resultPath_.c_str(), 1};
    ::testing::internal::CaptureStdout();
    // The C++ entry must fail with the same messages, answer -1 and record the same error.
    EXPECT_EQ(miners::mineRegClusters(args, stdout), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\n In C++, getRegCluster\nError: datafile: cannot read the path string\n");
    args.datafile = dataPath_.c_str();
    args.resultfile = nullptr;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(miners::mineRegClusters(args, stdout), -1);
    EXPECT_EQ(lastLine(::testing::internal::GetCapturedStdout()),
              "Error: resultfile: cannot read the path string\n");
    EXPECT_STREQ(miners::lastRegClustersError(), "Error: resultfile: cannot read the path string");
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 0);
}

// The first call waits inside its run, reading a pipe, while the others start.
TEST_F(EntryTest, CallsThatOverlapARunningOneAreRefused) {
    const std::string pipePath = dataPath_ + ".pipe";
    // Opening a FIFO for reading blocks until a writer opens it, which keeps the first call
    // running inside its read.
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    MinimalJniEnv jni;
    jstring result = MinimalJniEnv::toJString(resultPath_.c_str());
    ::testing::internal::CaptureStdout();
    // Starts true, so the later false can only come from the first call's own answer.
    bool firstDone = true;
    std::thread first([&] {
        firstDone = getRegClusterCall(jni.env(), MinimalJniEnv::toJString(pipePath.c_str()), 8, 5,
                                      0.2, 3, 3, 0.2, result);
    });
    while (!callRunning()) std::this_thread::yield();
    // The busy-wait above ensures the first call is marked running, so this call surely overlaps
    // it.
    EXPECT_FALSE(getRegClusterCall(jni.env(), MinimalJniEnv::toJString(dataPath_.c_str()), 2, 2,
                                   0.2, 1, 1, 0.2, result));
    // While a call is running, the count answers -1.
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), -1);
    // An empty pipe lets the first call go on to the end of its input.
    close(open(pipePath.c_str(), O_WRONLY));
    // The write end was opened and closed at once, which gives the blocked reader end of file with
    // no data. The first call then fails for lack of an "@data" line.
    first.join();
    std::string printed = ::testing::internal::GetCapturedStdout();
    std::remove(pipePath.c_str());
    EXPECT_FALSE(firstDone);
    EXPECT_NE(printed.find("\nError: getRegCluster: refused while another call is running\n"),
              std::string::npos);
    EXPECT_NE(printed.find("\nError: getNumberOfClusters: refused while a getRegCluster call is "
                           "running\n"),
              std::string::npos);
    EXPECT_NE(printed.find("Error: " + pipePath + ": no line beginning with \"@data\"\n"),
              std::string::npos);
    // Once the running call has ended, the count reads 0.
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 0);
}

// The logged route makes the host call: the log holds what the host call prints, the answer
// is the count getNumberOfClusters gives after it, and standard output stays empty.
TEST_F(EntryTest, LoggedCallWritesTheHostCallsBytesToItsLog) {
    writeTextFile(dataPath_, sampleMatrix);
    const std::string logPath = scratchPath("run.log");
    MinimalJniEnv jni;
    jstring result = MinimalJniEnv::toJString(resultPath_.c_str());
    struct Case {
        const char* name;
        std::string datafile;
        jint threads;
        jint answer;
    };
    const Case cases[] = {
        {"a run on one thread", dataPath_, 1, 6},
        {"a run on three threads", dataPath_, 3, 6},
        {"a run on the default threads", dataPath_, 0, 6},
        {"a rejected file", dataPath_ + ".missing", 2, -1},
    };
    // Runtimes differ from call to call, so the digits are masked before the log and the host
    // output are compared.
    auto withoutRuntime = [](const std::string& printed) {
        return std::regex_replace(printed, std::regex("Runtime: [0-9.]+"), "Runtime: -");
    };
    for (const Case& c : cases) {
        jstring data = MinimalJniEnv::toJString(c.datafile.c_str());
        // Removing the result file before each call makes each compared file come from that call
        // alone.
        std::remove(resultPath_.c_str());
        ::testing::internal::CaptureStdout();
        // The host call's printed text, result file and error serve as the reference for the
        // logged call.
        getRegClusterCall(jni.env(), data, 8, 5, 0.2, 3, 3, 0.2, result);
        std::string hostPrinted = ::testing::internal::GetCapturedStdout();
        std::string hostResult = readTextFile(resultPath_);
        std::string hostError = callError.line();
        std::remove(resultPath_.c_str());

        ::testing::internal::CaptureStdout();
        // The logged entry also takes a thread count and a log path. It prints nothing on standard
        // output and writes to the log instead.
        jint answer = Java_miners_NativeCalls_getRegCluster(
            jni.env(), nullptr, data, 8, 5, 0.2, 3, 3, 0.2, result, c.threads,
            MinimalJniEnv::toJString(logPath.c_str()), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
        // Each case compares the whole log with its own output alone, so each logged call starts
        // the log afresh.
        EXPECT_EQ(withoutRuntime(readTextFile(logPath)), withoutRuntime(hostPrinted)) << c.name;
        EXPECT_EQ(readTextFile(resultPath_), hostResult) << c.name;
        EXPECT_EQ(callError.line(), hostError) << c.name;
        // For a rejected file the answer is -1 while the count reads 0.
        EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr),
                  c.answer < 0 ? 0 : c.answer)
            << c.name;
    }
    std::remove(logPath.c_str());

    ::testing::internal::CaptureStdout();
    // When the log cannot be opened, the call prints nothing, answers -1 and records the error.
    jint answer = Java_miners_NativeCalls_getRegCluster(
        jni.env(), nullptr, MinimalJniEnv::toJString(dataPath_.c_str()), 8, 5, 0.2, 3, 3, 0.2,
        result, 1, MinimalJniEnv::toJString("/no/such/folder/run.log"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(answer, -1);
    EXPECT_STREQ(callError.line(), "Error: /no/such/folder/run.log: cannot open for writing");
}

}  // namespace
