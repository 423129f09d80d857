// A data file written to scratch and loaded as a run loads it, for the checks of the loader
// and of the tree built over what it loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "quorant/row_numbering.h"
#include "tests/common/test_files.h"

namespace quorant {

// Rows of every kind, for class 1 with support 1, five positive and two negative rows.
constexpr const char* mixedRowsFile =
    "@data\n"
    "1 2 3 4 5 1\n"     // kept positive, 5 frequent items
    "1 2 1\n"           // kept positive, 2
    "3 4 6 1\n"         // kept positive, 3
    "1 2 3 4 5 6 2\n"   // set aside, negative
    "6 1\n"             // dropped: one frequent item
    "7 2\n"             // kept negative without frequent items (7 is not frequent)
    "1 2 3 4 5 6 1\n";  // set aside, positive

// Rows without a frequent item at support 5, two positive and one negative.
constexpr const char* noFrequentItemsFile = "@data\n1 2 1\n3 2\n2 1\n";

class LoadedRowsTest : public ::testing::Test {
protected:
    void SetUp() override { path_ = scratchPath("loaded_rows_test.txt"); }
    void TearDown() override { std::remove(path_.c_str()); }

    void loadFile(const char* text, int32_t support, int32_t pTrans, int32_t nTrans) {
        writeTextFile(path_, text);
        args_ = {path_.c_str(), 1, support, pTrans, nTrans, 10, 1, "rules.txt", "status.tmp"};
        loaded_ = loadData(DataSource{&args_, nullptr, stdout});
    }

    std::string path_;
    miners::RuleGroupArguments args_{};
    std::optional<LoadedData> loaded_;
};

}  // namespace quorant
