/*
 * Checks the store's answers to offered clusters together with what the writer makes of them. Each
 * offer goes through offerCluster and then reportOffer, which prints to captured standard output
 * and writes to a scratch result file. The tests cover the printed and written formats, and a
 * duplicate test that ignores condition order and how genes split between p- and n-members. They
 * also cover the answers once the store reaches its capacity. Each test gets a fresh store and a
 * result file that SetUp opens and TearDown removes.
 */
#include "belmise/cluster_store.h"

#include "common/file_owner.h"
#include "belmise/cluster_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/test_files.h"

namespace {

using namespace belmise;

class ClusterStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = scratchPath("store_result.txt");
        resultOut_ = common::openFile(path_.c_str(), "w");
    }
    void TearDown() override { std::remove(path_.c_str()); }

    // Offers a node and hands the answer to a writer, as the search does; the printed lines
    // are appended to printed_.
    OfferAnswer offer(const std::vector<int16_t>& conditions, const std::vector<int32_t>& p,
                      const std::vector<int32_t>& n) {
        // Each offered array puts its element count in element 0, followed by the entries.
        std::vector<int16_t> chain{static_cast<int16_t>(conditions.size())};
        chain.insert(chain.end(), conditions.begin(), conditions.end());
        std::vector<int32_t> pMembers{static_cast<int32_t>(p.size())};
        pMembers.insert(pMembers.end(), p.begin(), p.end());
        std::vector<int32_t> nMembers{static_cast<int32_t>(n.size())};
        nMembers.insert(nMembers.end(), n.begin(), n.end());
        ::testing::internal::CaptureStdout();
        // The answer goes to reportOffer unchanged, so the printed and written lines follow from
        // it.
        OfferAnswer answer = offerCluster(store_, chain.data(), pMembers.data(), nMembers.data());
        reportOffer(ClusterWriter{stdout, resultOut_.get(), args_}, answer, chain.data(), pMembers.data(),
                    nMembers.data());
        printed_ += ::testing::internal::GetCapturedStdout();
        return answer;
    }

    // Resets the file owner before reading, so the lines the writer wrote are in the file when it
    // is read back.
    std::string resultLines() {
        resultOut_.reset();
        return readTextFile(path_);
    }

    ClusterStore store_ = newClusterStore();
    // Stays null unless a test points it at arguments; FullStoreTakesNoMoreClusters sets it so the
    // warning can show their values.
    const ClusteringArguments* args_ = nullptr;
    common::FileOwner resultOut_;
    std::string path_;
    std::string printed_;
};

TEST_F(ClusterStoreTest, StoredClustersArePrintedAndWritten) {
    EXPECT_EQ(offer({3, 7, 1}, {5, 9, 2}, {4}), OfferAnswer::stored);
    EXPECT_EQ(offer({0, 2}, {1, 3}, {}), OfferAnswer::stored);
    // A printed line is the chain followed by (p-member count:n-member count). The file line adds
    // the p-members, a semicolon and the n-members.
    EXPECT_EQ(printed_, "3 7 1 (3:1)\n0 2 (2:0)\n");
    EXPECT_EQ(resultLines(), "3 7 1 (3:1): 5 9 2 ; 4 \n0 2 (2:0): 1 3 ; \n");
}

TEST_F(ClusterStoreTest, DuplicateTestIgnoresChainOrderAndRoles) {
    ASSERT_EQ(offer({2, 5, 7}, {1, 4}, {6, 9}), OfferAnswer::stored);
    struct OfferCase {
        const char* name;
        std::vector<int16_t> chain;
        std::vector<int32_t> p, n;
        OfferAnswer answer;
    };
    // Every cluster here has size 7, so all meet in the duplicate test.
    const std::vector<OfferCase> cases = {
        {"other order, all p-members", {7, 2, 5}, {9, 6, 1, 4}, {}, OfferAnswer::duplicate},
        {"other order and split", {5, 7, 2}, {6}, {9, 4, 1}, OfferAnswer::duplicate},
        {"one gene differs", {2, 5, 7}, {1, 4, 6}, {8}, OfferAnswer::stored},
        {"one condition differs", {2, 5, 8}, {1, 4, 6, 9}, {}, OfferAnswer::stored},
        {"same size, other counts", {2, 5}, {1, 4, 6, 9, 3}, {}, OfferAnswer::stored},
        {"the one stored before last", {7, 5, 2}, {8, 1}, {4, 6}, OfferAnswer::duplicate},
        {"a larger cluster", {2, 5, 7}, {1, 4, 6, 9, 8}, {}, OfferAnswer::stored},
        {"a smaller cluster", {2, 5}, {1, 4}, {}, OfferAnswer::stored},
        {"the first one again", {2, 5, 7}, {1, 4, 6, 9}, {}, OfferAnswer::duplicate},
    };
    // Only stored cases add a printed line, in offer order. "the one stored before last" holds
    // genes 1, 4, 6 and 8 on conditions 2, 5 and 7, the same sets as "one gene differs", so it is
    // a duplicate although its roles differ.
    for (const OfferCase& c : cases) EXPECT_EQ(offer(c.chain, c.p, c.n), c.answer) << c.name;
    // The first offer plus the five stored cases make six.
    EXPECT_EQ(store_.count, 6);
    EXPECT_EQ(printed_,
              "2 5 7 (2:2)\n2 5 7 (3:1)\n2 5 8 (4:0)\n2 5 (5:0)\n2 5 7 (5:0)\n2 5 (2:0)\n");
}

TEST_F(ClusterStoreTest, FullStoreTakesNoMoreClusters) {
    EXPECT_EQ(store_.capacity, 60000);
    // With capacity 3, the third offer fills the store.
    store_.capacity = 3;
    // These values feed the warning text: MinGene 3, MinC 2 and regthreshold 0.20.
    ClusteringArguments args{8, 5, 0.2f, 3, 2, 0.1f, "data.txt", "result.txt", 1};
    args_ = &args;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(offer({1, 2}, {1, 2}, {}), OfferAnswer::stored);
    EXPECT_EQ(offer({1, 3}, {1, 2}, {}), OfferAnswer::stored);
    // The offer that fills the store is answered filled. The store counts it, but reportOffer
    // prints the limit message instead of a cluster line and writes no file line for it.
    EXPECT_EQ(offer({1, 4}, {1, 2}, {}), OfferAnswer::filled);
    // Once the store is full, an offer is answered full and adds nothing.
    EXPECT_EQ(offer({1, 5}, {1, 2}, {}), OfferAnswer::full);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning: the search stopped at the store's limit of 60000 clusters, so the result "
              "holds only the clusters met first; a larger MinGene (now 3) or MinC (now 2), or a "
              "larger regthreshold (now 0.20), finds fewer\n");
    EXPECT_EQ(store_.count, 3);
    EXPECT_EQ(printed_, "1 2 (2:0)\n1 3 (2:0)\nMaximal Cluster Number is Reached.\n");
    EXPECT_EQ(resultLines(), "1 2 (2:0): 1 2 ; \n1 3 (2:0): 1 2 ; \n");
}

}  // namespace
