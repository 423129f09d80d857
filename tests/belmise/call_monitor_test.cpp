// A call watched through its monitor: progress that reaches the total, and a long search
// stopped from another thread that ends at once, leaves no thread behind and no file
// changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "miners/belmise.h"
#include "tests/common/monitored_call.h"
#include "tests/common/test_files.h"

namespace {

using monitored_call::cancelOnceBegun;
using monitored_call::filesStartingWith;
using monitored_call::threadsBeforeACall;
using monitored_call::threadsSettleTo;

// 300 genes of 120 noise values: at MinGene 40 the search meets a great many chains and
// stores none, for far longer than a test may take.
std::string noiseMatrix() {
    // The text starts with the "@data" line, then 300 lines of 120 comma-separated values, one
    // line per gene.
    std::string text = "@data\n";
    uint64_t state = 12345;
    char value[16];
    for (int gene = 0; gene < 300; ++gene) {
        for (int condition = 0; condition < 120; ++condition) {
            // Advances a 64-bit linear congruential state; unsigned arithmetic wraps modulo 2^64,
            // and the fixed seed gives the same matrix on every run.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top 53 bits times 2^-53 give a double in [0, 1), which is scaled to [0, 10) and
            // printed with four decimals.
            std::snprintf(value, sizeof value, "%.4f", static_cast<double>(state >> 11) * 0x1p-53 * 10);
            // A line's first value gets no comma before it.
            text += (condition == 0 ? "" : ",") + std::string(value);
        }
        text += "\n";
    }
    return text;
}

// Answers the last line of everything written to out so far, including its newline.
std::string lastLine(FILE* out) {
    std::string text;
    std::rewind(out);
    for (int c = std::getc(out); c != EOF; c = std::getc(out)) text += static_cast<char>(c);
    // Searching back from the second-to-last character skips the final newline, so the match is
    // the newline that ends the line before. When there is none, the whole text counts as one
    // line.
    size_t start = text.rfind('\n', text.size() - 2);
    return text.substr(start == std::string::npos ? 0 : start + 1);
}

// Each test runs once per suite parameter. mine passes the parameter in the arguments right after
// the result path.
class MonitoredCall : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dataPath_ = scratchPath("monitored_data.txt");
        resultPath_ = scratchPath("monitored_result.txt");
        // Messages the call prints go to a temporary file, which lastLine reads back.
        out_ = std::tmpfile();
    }
    void TearDown() override {
        std::fclose(out_);
        std::remove(dataPath_.c_str());
        std::remove(resultPath_.c_str());
    }

    int mine(int numGenes, int numConditions, double regthreshold, int MinGene, int MinC,
             double epsilon) {
        // The monitor is handed to the call, so tests read its progress or request a cancel
        // through monitor_.
        miners::RegClusterArguments args{dataPath_.c_str(), numGenes,     numConditions,
                                         regthreshold,      MinGene,      MinC,
                                         epsilon,           resultPath_.c_str(), GetParam(),
                                         &monitor_};
        return miners::mineRegClusters(args, out_);
    }

    std::string dataPath_, resultPath_;
    FILE* out_ = nullptr;
    miners::CallMonitor monitor_;
};

TEST_P(MonitoredCall, ProgressReachesTheTotal) {
    writeTextFile(dataPath_, "@data\n1,3,5\n2,4,9\n6,4,2\n7,7,7\n0,1,2\n");
    // The small 5-by-3 matrix yields exactly one cluster, so mine answers 1.
    ASSERT_EQ(mine(5, 3, 0.3, 2, 3, 0.5), 1);
    miners::CallProgress progress = monitor_.progress();
    EXPECT_GT(progress.total, 0);
    // A call that finishes reports all of its work as done.
    EXPECT_EQ(progress.done, progress.total);
    EXPECT_EQ(progress.found, 1);
}

TEST_P(MonitoredCall, CancelledSearchEndsAndLeavesTheEarlierResult) {
    writeTextFile(dataPath_, noiseMatrix());
    // The result file already holds text, so the test can see that a cancelled call leaves it
    // untouched.
    writeTextFile(resultPath_, "an earlier result\n");
    int threadsBefore = threadsBeforeACall();

    // On the noise matrix the search would run far longer than the test may take, so only the
    // cancel ends it.
    int answer = cancelOnceBegun(monitor_, [&] { return mine(300, 120, 0.02, 40, 5, 0.5); });

    std::string error = "Error: getRegCluster: cancelled; " + resultPath_ + " is left as it was";
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(miners::lastRegClustersError(), error);
    EXPECT_EQ(lastLine(out_), error + "\n");
    // Work left undone shows that the search stopped before its end.
    EXPECT_LT(monitor_.progress().done, monitor_.progress().total);
    EXPECT_EQ(readTextFile(resultPath_), "an earlier result\n");
    // folder keeps the path up to and including its last slash, and name keeps the rest. No file
    // named name followed by a dot may remain in the folder.
    std::string folder = resultPath_.substr(0, resultPath_.rfind('/') + 1);
    std::string name = resultPath_.substr(folder.size());
    EXPECT_EQ(filesStartingWith(folder, name + "."), 0) << "a staged result file is left";
    // The thread count must come back to what it was before the call.
    EXPECT_EQ(threadsSettleTo(threadsBefore), threadsBefore);
}

TEST_P(MonitoredCall, RequestBeforeTheCallStopsIt) {
    writeTextFile(dataPath_, "@data\n1,3,5\n2,4,9\n6,4,2\n7,7,7\n0,1,2\n");
    // The cancel is requested before the call begins, so the call must see it at its start.
    monitor_.requestCancel();
    EXPECT_EQ(mine(5, 3, 0.3, 2, 3, 0.5), -1);
    EXPECT_EQ(readTextFile(resultPath_), "(none)");
}

INSTANTIATE_TEST_SUITE_P(Threads, MonitoredCall, ::testing::Values(1, 3));

}  // namespace
