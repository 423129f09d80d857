#include "belmise/chain_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/file_owner.h"
#include "belmise/cluster_store.h"
#include "belmise/cluster_writer.h"
#include "tests/belmise/matrix_fixture.h"

namespace {

using namespace belmise;

using Window = std::pair<int32_t, int32_t>;

const char sampleMatrix[] =
    "@data\n1,7,2,0,4\n12,24,14,10,18\n0.5,3.5,1,0,2\n5,5.2,4.8,5.1,4.9\n3,1,2,0.5,2.5\n"
    "-1,-7,-2,0,-4\n2,2,9,8,1\n7,6,5,4,3\n";

TEST(ChainSearch, WindowsAreMaximalRunsWithinEpsilon) {
    const float inf = std::numeric_limits<float>::infinity();
    struct WindowCase {
        const char* name;
        std::vector<float> ratios;  // entries 1 .. count
        float epsilon;
        int32_t MinGene;
        std::vector<Window> windows;
    };
    const std::vector<WindowCase> cases = {
        {"overlapping windows", {0, 0.25f, 0.5f, 0.75f}, 0.5f, 2, {{1, 3}, {2, 4}}},
        {"separate windows", {0, 0.125f, 1, 1.125f, 4}, 0.25f, 2, {{1, 2}, {3, 4}}},
        {"float ratios 0.1 and 0.3 are wider than 0.2", {0.1f, 0.3f}, 0.2f, 2, {}},
        {"but not wider than 0.21", {0.1f, 0.3f}, 0.21f, 2, {{1, 2}}},
        {"a spread that is not a number is wide", {0, inf, inf}, 0.5f, 1, {{1, 1}}},
    };
    for (const WindowCase& c : cases) {
        ClusteringArguments args{};
        args.epsilon = c.epsilon;
        args.MinGene = c.MinGene;
        std::vector<float> ratios = c.ratios;
        ratios.insert(ratios.begin(), 0.0f);  // element 0 is the count's place
        int32_t count = static_cast<int32_t>(c.ratios.size());
        std::vector<Window> windows;
        int32_t lo = 1;
        int32_t hi = c.MinGene;
        while (nextWindow(args, ratios.data(), count, &lo, &hi)) {
            windows.emplace_back(lo, hi);
            ++lo;
            ++hi;
        }
        EXPECT_EQ(windows, c.windows) << c.name;
    }
}

std::vector<int32_t> memberList(const std::vector<int32_t>& genes) {
    std::vector<int32_t> list{static_cast<int32_t>(genes.size())};
    list.insert(list.end(), genes.begin(), genes.end());
    return list;
}

TEST(ChainSearch, CountingStepRanges) {
    struct CountCase {
        const char* name;
        std::string matrix;
        int32_t numGenes, numConditions;
        float regthreshold;
        int32_t MinGene, MinC;
        std::vector<int16_t> chain;
        std::vector<int32_t> pMembers, nMembers;
        std::vector<int32_t> canditemp, reachtemp;
    };
    const std::vector<CountCase> cases = {
        // Genes 0 and 1 rise from condition 0 to 1, only gene 0 also to 2; genes 2 and 3
        // fall to both. Condition 2 has fewer p-member counts than half of MinGene 4, so
        // the n-members add nothing to it.
        {"n-members add only from half on", "@data\n0,1,2\n0,1,-1\n2,1,0\n2,1,0\n", 4, 3, 0.25f,
         4, 2, {1, 0}, {0, 1}, {2, 3}, {0, 4, 1}, {0, 4, 1}},
        // With two rises still needed after the next condition, a p-member may take the
        // two lowest positions and reach all four; the n-member side mirrors it.
        {"room for the rises still needed", "@data\n0,1,2,3\n", 1, 4, 0.3f, 1, 3, {0}, {0}, {0},
         {1, 1, 1, 1}, {2, 2, 2, 2}},
        // Three links cannot give four rises or falls.
        {"too few links adds nothing", "@data\n0,1,2\n", 1, 3, 0.25f, 1, 5, {0}, {0}, {0},
         {0, 0, 0}, {0, 0, 0}},
    };
    for (const CountCase& c : cases) {
        LoadedMatrix matrix(c.matrix, c.numGenes, c.numConditions, c.regthreshold, c.MinGene,
                            c.MinC);
        ASSERT_TRUE(matrix.ok()) << c.name;
        std::vector<int32_t> canditemp(c.numConditions + 2, 0), reachtemp(c.numConditions + 2, 0);
        SearchContext search(matrix.args(), matrix.matrix(), nullptr);
        countNextConditions(search, memberList(c.pMembers).data(), memberList(c.nMembers).data(),
                            c.chain.data(), canditemp.data(), reachtemp.data());
        canditemp.resize(c.numConditions);
        reachtemp.resize(c.numConditions);
        EXPECT_EQ(canditemp, c.canditemp) << c.name;
        EXPECT_EQ(reachtemp, c.reachtemp) << c.name;
    }
}

// The whole search from the root with the given store capacity; answers its output and
// sets the number of clusters stored.
std::string searchWithCapacity(const LoadedMatrix& matrix, int32_t capacity, std::string* lines,
                               int32_t* stored) {
    ClusterStore store = newClusterStore();
    store.capacity = capacity;
    common::FileOwner resultOut = common::openFile(matrix.resultPath().c_str(), "w");
    ClusterWriter writer{stdout, resultOut.get()};
    SearchContext search(matrix.args(), matrix.matrix(), &store);
    search.writer = &writer;
    ::testing::internal::CaptureStdout();
    searchFromRootMembers(search, newRootMembers(matrix.matrix()).get());
    std::string printed = ::testing::internal::GetCapturedStdout();
    resultOut.reset();
    *lines = readTextFile(matrix.resultPath());
    *stored = store.count;
    return printed;
}

TEST(ChainSearch, FullStoreEndsTheWholeSearch) {
    LoadedMatrix matrix(sampleMatrix, 8, 5, 0.2f, 3, 3, 0.2f);
    ASSERT_TRUE(matrix.ok());
    std::string allLines;
    int32_t stored = 0;
    std::string all = searchWithCapacity(matrix, maxClusterCount, &allLines, &stored);
    ASSERT_EQ(stored, 6) << all;

    std::string someLines;
    std::string some = searchWithCapacity(matrix, 4, &someLines, &stored);
    EXPECT_EQ(stored, 4);
    // The first three clusters as before, then the message instead of the fourth, and
    // nothing after it.
    size_t threeLines = 0;
    for (int i = 0; i < 3; ++i) threeLines = all.find('\n', threeLines) + 1;
    EXPECT_EQ(some, all.substr(0, threeLines) + "Maximal Cluster Number is Reached.\n");
    size_t threeFileLines = 0;
    for (int i = 0; i < 3; ++i) threeFileLines = allLines.find('\n', threeFileLines) + 1;
    EXPECT_EQ(someLines, allLines.substr(0, threeFileLines));
}

// The offered nodes of the whole search, recorded with a store that only counts.
SearchTrace traceOfSearch(const LoadedMatrix& matrix) {
    ClusterStore seen = newGrowingStore();
    SearchTrace trace;
    SearchContext search(matrix.args(), matrix.matrix(), &seen);
    search.trace = &trace;
    searchFromRootMembers(search, newRootMembers(matrix.matrix()).get());
    return trace;
}

// A trace of only the first nodes offered below the root, none of them extended: the
// replay searches below each of them itself and so prints what the whole search prints.
TEST(ChainSearch, ReplaySearchesBelowNodesTheTraceDidNotExtend) {
    LoadedMatrix matrix(sampleMatrix, 8, 5, 0.2f, 3, 3, 0.2f);
    ASSERT_TRUE(matrix.ok());
    std::string expectedLines;
    int32_t stored = 0;
    std::string expected = searchWithCapacity(matrix, maxClusterCount, &expectedLines, &stored);
    SearchTrace full = traceOfSearch(matrix);
    SearchTrace topNodes;
    for (size_t r = 0; r < full.recordCount; r = full.records[r].subtreeEnd)
        recordNode(&topNodes, tracedChain(full, r), tracedPMembers(full, r),
                   tracedNMembers(full, r), false);
    ASSERT_LT(topNodes.recordCount, static_cast<size_t>(stored));

    ClusterStore store = newClusterStore();
    common::FileOwner resultOut = common::openFile(matrix.resultPath().c_str(), "w");
    ClusterWriter writer{stdout, resultOut.get()};
    SearchContext search(matrix.args(), matrix.matrix(), &store);
    search.writer = &writer;
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(replayTrace(search, topNodes));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
    resultOut.reset();
    EXPECT_EQ(readTextFile(matrix.resultPath()), expectedLines);
}

}  // namespace
