#include "belmise/parallel_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_owner.h"
#include "belmise/cluster_store.h"
#include "belmise/cluster_writer.h"
#include "tests/belmise/matrix_fixture.h"

namespace {

using namespace belmise;

struct SearchOutput {
    std::string printed;
    std::string lines;
    int32_t stored;
};

// A cluster as a node of the search: its chain and member lists, counts first.
struct Node {
    std::vector<int16_t> chain;
    std::vector<int32_t> pMembers, nMembers;
};

// The nodes of a result file's cluster lines, "c1 c2 ... (np:nn): p1 ... ; n1 ... ".
std::vector<Node> nodesOf(const std::string& lines) {
    std::vector<Node> nodes;
    std::istringstream in(lines.substr(lines.find('\n') + 1));
    std::string line;
    while (std::getline(in, line)) {
        Node node{{0}, {0}, {0}};
        std::istringstream fields(line);
        std::string field;
        while (fields >> field && field[0] != '(') node.chain.push_back(std::stoi(field));
        std::vector<int32_t>* members = &node.pMembers;
        while (fields >> field) {
            if (field == ";")
                members = &node.nMembers;
            else
                members->push_back(std::stoi(field));
        }
        node.chain[0] = static_cast<int16_t>(node.chain.size() - 1);
        node.pMembers[0] = static_cast<int32_t>(node.pMembers.size() - 1);
        node.nMembers[0] = static_cast<int32_t>(node.nMembers.size() - 1);
        nodes.push_back(node);
    }
    return nodes;
}

// The search over a store that holds the given nodes already, as if an earlier part of the
// search had stored them, and takes `capacity` clusters in all.
SearchOutput searchOnThreads(const LoadedMatrix& matrix, const std::vector<Node>& storedBefore,
                             int32_t capacity, int32_t threads, size_t taskTraceBytes) {
    ClusterStore store = newClusterStore();
    store.capacity = capacity;
    common::FileOwner resultOut = common::openFile(matrix.resultPath().c_str(), "w");
    ClusterWriter writer{stdout, resultOut.get()};
    ::testing::internal::CaptureStdout();
    for (const Node& node : storedBefore) {
        OfferAnswer answer =
            offerCluster(store, node.chain.data(), node.pMembers.data(), node.nMembers.data());
        reportOffer(writer, answer, node.chain.data(), node.pMembers.data(), node.nMembers.data());
    }
    searchFromRoot(matrix.args(), matrix.matrix(), &store, &writer, threads, taskTraceBytes);
    SearchOutput output{::testing::internal::GetCapturedStdout(), "", store.count};
    resultOut.reset();
    output.lines = readTextFile(matrix.resultPath());
    return output;
}

// Whatever the number of threads, the store takes, prints and writes what one thread
// would: when it fills, when workers give up tasks whose traces grow too large (a
// limit of one byte gives up every task, 2000 bytes only the larger ones), and when the
// store holds clusters that the workers meet and extend before the caller offers them.
TEST(ParallelSearch, EveryThreadCountGivesTheSingleSearchsOutput) {
    LoadedMatrix matrix(madeUpMatrix(60, 7), 60, 7, 0.1f, 4, 3, 0.4f);
    ASSERT_TRUE(matrix.ok());
    const SearchOutput all = searchOnThreads(matrix, {}, maxClusterCount, 1, 0);
    ASSERT_GT(all.stored, 100);
    std::vector<Node> everyThird;
    std::vector<Node> nodes = nodesOf(all.lines);
    for (size_t i = 0; i < nodes.size(); i += 3) everyThird.push_back(nodes[i]);
    struct Setting {
        const char* name;
        std::vector<Node> storedBefore;
        int32_t capacity;
    };
    const std::vector<Setting> settings = {
        {"empty store", {}, maxClusterCount},
        {"store filled halfway", {}, all.stored / 2},
        {"every third cluster stored before", everyThird, maxClusterCount},
    };
    for (const Setting& setting : settings) {
        const SearchOutput single =
            searchOnThreads(matrix, setting.storedBefore, setting.capacity, 1, 0);
        for (int32_t threads : {2, 3, 5}) {
            for (size_t traceBytes : {size_t{1}, size_t{2000}, defaultTaskTraceBytes}) {
                std::string name = std::string(setting.name) + ", " + std::to_string(threads) +
                                   " threads, trace limit " + std::to_string(traceBytes);
                SearchOutput output = searchOnThreads(matrix, setting.storedBefore,
                                                      setting.capacity, threads, traceBytes);
                EXPECT_EQ(output.stored, single.stored) << name;
                EXPECT_EQ(output.printed, single.printed) << name;
                EXPECT_EQ(output.lines, single.lines) << name;
            }
        }
    }
}

}  // namespace
