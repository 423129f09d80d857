/*
 * Runs the clustering end to end through the RunTest fixture and checks what the JNI cluster count
 * answers after each run. The count starts at 0 and equals the last run's number of clusters. It
 * drops to 0 after a run rejected for its arguments or for a short data file, and the earlier
 * result file stays as it was. A further test runs a 4000-condition chain on a thread with a 256
 * KiB stack.
 */
#include "belmise/clustering_run.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <string>
#include <vector>

#include "belmise/jni_entry.h"
#include "tests/belmise/run_fixture.h"

namespace {

using namespace belmise;

// Taken while the program starts, before any test has run.
const jint countBeforeAnyRun = Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr);

TEST_F(RunTest, ClusterCountIsTheLastRunsCount) {
    EXPECT_EQ(countBeforeAnyRun, 0);
    std::string out = run(sampleMatrix, 8, 5, 0.2f, 3, 3, 0.2f);
    EXPECT_EQ(lastLine(out), "number of discovered clusters: 6.\n");
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 6);

    // Genes of range 0 are never members, so this run finds nothing.
    out = run("@data\n4,4,4\n-1,-1,-1\n", 2, 3, 0.1f, 1, 1, 0.1f);
    EXPECT_EQ(lastLine(out), "number of discovered clusters: 0.\n");
    EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 0);
    // A run that finds nothing leaves only the header in the result file.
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
    // A NaN threshold fails the greater-than-0 test, since every ordered comparison with NaN is
    // false.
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
        // Each case starts from a good run, so before the bad run the count is 6 and the result
        // file holds its clusters.
        run(sampleMatrix, 8, 5, 0.2f, 3, 3, 0.2f);
        ASSERT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 6);
        const std::string earlierResult = readTextFile(resultPath_);
        std::string out = run(sampleMatrix, c.numGenes, c.numConditions, c.regthreshold, c.MinGene,
                              c.MinC, c.epsilon);
        // The sample has 8 genes, so with 9 declared the reader runs out at gene index 8, the
        // ninth gene, before its first value.
        std::string fileEnds = "Error: " + dataPath_ +
                               ": file ends at gene 8, condition 0; 9 genes of 5 values declared\n";
        EXPECT_EQ(lastLine(out), c.message.empty() ? fileEnds : c.message) << c.name;
        // A rejected run prints no Runtime line.
        EXPECT_EQ(out.find("Runtime"), std::string::npos) << c.name;
        EXPECT_EQ(readTextFile(resultPath_), earlierResult) << c.name;
        // A rejected run resets the count to 0 rather than keeping the earlier 6.
        EXPECT_EQ(Java_clusterers_RegClusterer_getNumberOfClusters(nullptr, nullptr), 0) << c.name;
    }
}

// A chain as long as the matrix is wide: one level of the search per condition. The call
// runs on a thread with a small stack, as a JVM thread may have.
TEST_F(RunTest, LongChainsDoNotNeedALargeCallerStack) {
    // One gene rises through 0, 1, 2 and on to 3999. With MinC equal to the width, the only
    // cluster is the chain over every condition.
    const int32_t conditions = 4000;
    std::string matrix = "@data\n";
    for (int32_t c = 0; c < conditions; ++c)
        matrix += std::to_string(c) + (c + 1 < conditions ? "," : "\n");
    writeTextFile(dataPath_, matrix);
    ClusteringArguments args =
        runArguments(dataPath_, resultPath_, 1, conditions, 0.0001f, 1, conditions, 0.5f);
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // Gives the calling thread 256 KiB of stack.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    pthread_t caller;
    ::testing::internal::CaptureStdout();
    // A lambda with no captures converts to the plain function pointer that pthread_create takes.
    auto runOnCaller = [](void* args) -> void* {
        runClustering(*static_cast<ClusteringArguments*>(args), stdout);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&caller, &attributes, runOnCaller, &args), 0);
    // Joining before reading the captured output makes sure the run has finished writing.
    pthread_join(caller, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(lastLine(::testing::internal::GetCapturedStdout()),
              "number of discovered clusters: 1.\n");
}

}  // namespace
