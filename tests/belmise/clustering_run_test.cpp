#include "belmise/clustering_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/minimal_jni_env.h"
#include "miners/belmise.h"
#include "belmise/call_error.h"
#include "belmise/jni_entry.h"
#include "tests/belmise/matrix_fixture.h"

namespace {

using namespace belmise;

// Taken while the program starts, before any test has run.
const jint countBeforeAnyRun = Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr);

const char resultHeader[] =
    "Conditions (No. p-members: No. n-members): gene number for p-members ; gene number for "
    "p-members\n";

const char sampleMatrix[] =
    "@data\n1,7,2,0,4\n12,24,14,10,18\n0.5,3.5,1,0,2\n5,5.2,4.8,5.1,4.9\n3,1,2,0.5,2.5\n"
    "-1,-7,-2,0,-4\n2,2,9,8,1\n7,6,5,4,3\n";

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataPath_ = scratchPath("run_data.txt");
        resultPath_ = scratchPath("run_result.txt");
    }
    void TearDown() override {
        std::remove(dataPath_.c_str());
        std::remove(resultPath_.c_str());
    }

    // One run over the given matrix text; answers its standard output.
    std::string run(const std::string& matrix, int32_t numGenes, int32_t numConditions,
                    float regthreshold, int32_t MinGene, int32_t MinC, float epsilon) {
        writeTextFile(dataPath_, matrix);
        ::testing::internal::CaptureStdout();
        runClustering(runArguments(dataPath_, resultPath_, numGenes, numConditions, regthreshold,
                                    MinGene, MinC, epsilon),
                      stdout);
        return ::testing::internal::GetCapturedStdout();
    }

    static std::string lastLine(const std::string& text) {
        size_t end = text.size() - 1;
        return text.substr(text.rfind('\n', end - 1) + 1);
    }

    std::string dataPath_;
    std::string resultPath_;
};

TEST_F(RunTest, ClusterCountIsTheLastRunsCount) {
    EXPECT_EQ(countBeforeAnyRun, 0);
    std::string out = run(sampleMatrix, 8, 5, 0.2f, 3, 3, 0.2f);
    EXPECT_EQ(lastLine(out), "number of discovered clusters: 6.\n");
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 6);

    // Genes of range 0 are never members, so this run finds nothing.
    out = run("@data\n4,4,4\n-1,-1,-1\n", 2, 3, 0.1f, 1, 1, 0.1f);
    EXPECT_EQ(lastLine(out), "number of discovered clusters: 0.\n");
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 0);
    EXPECT_EQ(readTextFile(resultPath_), resultHeader);
}

TEST_F(RunTest, RejectedRunLeavesTheEarlierResultFile) {
    struct BadRun {
        const char* name;
        int32_t numGenes, numConditions;
        float regthreshold;
        int32_t MinGene, MinC;
        float epsilon;
        std::string message;  // empty: the file ends early
    };
    const float nan = std::nanf("");
    const std::string conditionRange = "Error: numConditions: must be between 1 and 32767\n";
    const std::string positiveThreshold = "Error: regthreshold: must be greater than 0\n";
    const std::vector<BadRun> cases = {
        {"no gene", 0, 5, 0.2f, 3, 3, 0.2f, "Error: numGenes: must be at least 1\n"},
        {"no condition", 8, 0, 0.2f, 3, 3, 0.2f, conditionRange},
        {"too many conditions", 8, 32768, 0.2f, 3, 3, 0.2f, conditionRange},
        {"threshold 0", 8, 5, 0.0f, 3, 3, 0.2f, positiveThreshold},
        {"negative threshold", 8, 5, -0.5f, 3, 3, 0.2f, positiveThreshold},
        {"threshold not a number", 8, 5, nan, 3, 3, 0.2f, positiveThreshold},
        {"no member wanted", 8, 5, 0.2f, 0, 3, 0.2f, "Error: MinGene: must be at least 1\n"},
        {"no condition wanted", 8, 5, 0.2f, 3, 0, 0.2f, "Error: MinC: must be at least 1\n"},
        {"epsilon not a number", 8, 5, 0.2f, 3, 3, nan, "Error: epsilon: must be a number\n"},
        {"short file", 9, 5, 0.2f, 3, 3, 0.2f, ""},
    };
    for (const BadRun& c : cases) {
        run(sampleMatrix, 8, 5, 0.2f, 3, 3, 0.2f);
        ASSERT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 6);
        const std::string earlierResult = readTextFile(resultPath_);
        std::string out = run(sampleMatrix, c.numGenes, c.numConditions, c.regthreshold, c.MinGene,
                              c.MinC, c.epsilon);
        std::string fileEnds = "Error: " + dataPath_ +
                               ": file ends at gene 8, condition 0; 9 genes of 5 values declared\n";
        EXPECT_EQ(lastLine(out), c.message.empty() ? fileEnds : c.message) << c.name;
        EXPECT_EQ(out.find("Runtime"), std::string::npos) << c.name;
        EXPECT_EQ(readTextFile(resultPath_), earlierResult) << c.name;
        EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 0) << c.name;
    }
}

TEST_F(RunTest, MissingPathStringsRunNothing) {
    run(sampleMatrix, 8, 5, 0.2f, 3, 3, 0.2f);
    MinimalJniEnv jni;
    jstring path = MinimalJniEnv::toJString(dataPath_.c_str());
    ::testing::internal::CaptureStdout();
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
    EXPECT_STREQ(callError.line(), "Error: resultfile: cannot read the path string");
    jstring result = MinimalJniEnv::toJString(resultPath_.c_str());
    ::testing::internal::CaptureStdout();
    Java_clusterers_RegClusterer_getRegCluster(jni.env(), nullptr, path, 8, 5, 0.2, 3, 3, 0.2,
                                               result);
    ::testing::internal::GetCapturedStdout();
    EXPECT_STREQ(callError.line(), "");
    EXPECT_EQ(out.find("Current Parameter Setting"), std::string::npos);

    // The C++ API takes a null path as the JNI entry takes a path string it cannot read.
    miners::RegClusterArguments args{nullptr, 8, 5, 0.2, 3, 3, 0.2, resultPath_.c_str(), 1};
    ::testing::internal::CaptureStdout();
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
TEST_F(RunTest, CallsThatOverlapARunningOneAreRefused) {
    const std::string pipePath = dataPath_ + ".pipe";
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    MinimalJniEnv jni;
    jstring result = MinimalJniEnv::toJString(resultPath_.c_str());
    ::testing::internal::CaptureStdout();
    bool firstDone = true;
    std::thread first([&] {
        firstDone = getRegClusterCall(jni.env(), MinimalJniEnv::toJString(pipePath.c_str()), 8, 5,
                                      0.2, 3, 3, 0.2, result);
    });
    while (!callRunning()) std::this_thread::yield();
    EXPECT_FALSE(getRegClusterCall(jni.env(), MinimalJniEnv::toJString(dataPath_.c_str()), 2, 2,
                                   0.2, 1, 1, 0.2, result));
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), -1);
    // An empty pipe lets the first call go on to the end of its input.
    close(open(pipePath.c_str(), O_WRONLY));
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
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 0);
}

// The logged route makes the host call: the log holds what the host call prints, the answer
// is the count getNumberOfClusters gives after it, and standard output stays empty.
TEST_F(RunTest, LoggedCallWritesTheHostCallsBytesToItsLog) {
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
    auto withoutRuntime = [](const std::string& printed) {
        return std::regex_replace(printed, std::regex("Runtime: [0-9.]+"), "Runtime: -");
    };
    for (const Case& c : cases) {
        jstring data = MinimalJniEnv::toJString(c.datafile.c_str());
        std::remove(resultPath_.c_str());
        ::testing::internal::CaptureStdout();
        getRegClusterCall(jni.env(), data, 8, 5, 0.2, 3, 3, 0.2, result);
        std::string hostPrinted = ::testing::internal::GetCapturedStdout();
        std::string hostResult = readTextFile(resultPath_);
        std::string hostError = callError.line();
        std::remove(resultPath_.c_str());

        ::testing::internal::CaptureStdout();
        jint answer = Java_miners_NativeCalls_getRegCluster(
            jni.env(), nullptr, data, 8, 5, 0.2, 3, 3, 0.2, result, c.threads,
            MinimalJniEnv::toJString(logPath.c_str()), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(withoutRuntime(readTextFile(logPath)), withoutRuntime(hostPrinted)) << c.name;
        EXPECT_EQ(readTextFile(resultPath_), hostResult) << c.name;
        EXPECT_EQ(callError.line(), hostError) << c.name;
        EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr),
                  c.answer < 0 ? 0 : c.answer)
            << c.name;
    }
    std::remove(logPath.c_str());

    ::testing::internal::CaptureStdout();
    jint answer = Java_miners_NativeCalls_getRegCluster(
        jni.env(), nullptr, MinimalJniEnv::toJString(dataPath_.c_str()), 8, 5, 0.2, 3, 3, 0.2,
        result, 1, MinimalJniEnv::toJString("/no/such/folder/run.log"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(answer, -1);
    EXPECT_STREQ(callError.line(), "Error: /no/such/folder/run.log: cannot open for writing");
}

// A chain as long as the matrix is wide: one level of the search per condition. The call
// runs on a thread with a small stack, as a JVM thread may have.
TEST_F(RunTest, LongChainsDoNotNeedALargeCallerStack) {
    const int32_t conditions = 4000;
    std::string matrix = "@data\n";
    for (int32_t c = 0; c < conditions; ++c)
        matrix += std::to_string(c) + (c + 1 < conditions ? "," : "\n");
    writeTextFile(dataPath_, matrix);
    ClusteringArguments args =
        runArguments(dataPath_, resultPath_, 1, conditions, 0.0001f, 1, conditions, 0.5f);
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    pthread_t caller;
    ::testing::internal::CaptureStdout();
    auto runOnCaller = [](void* args) -> void* {
        runClustering(*static_cast<ClusteringArguments*>(args), stdout);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&caller, &attributes, runOnCaller, &args), 0);
    pthread_join(caller, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(lastLine(::testing::internal::GetCapturedStdout()),
              "number of discovered clusters: 1.\n");
}

}  // namespace
