/*
 * Tests of readMatrix, mostly run through LoadedMatrix, which writes the text to a scratch file,
 * captures what the reader prints and keeps the matrix it fills. Each test checks one thing the
 * reader builds from the same read: the values and per-gene ranges, the header echo, the one-line
 * error reports, the order of conditions by value, the up and down steps between positions, and
 * the rank table. Table-driven tests name each case in their failure messages, so a failing layout
 * or input can be found from the output alone.
 */
#include "belmise/matrix_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/belmise/matrix_fixture.h"

namespace {

using namespace belmise;

// Copies gene `gene`'s numConditions values out of the filled matrix so rows can be compared with
// EXPECT_EQ; the read must have succeeded, since a failed read leaves values null.
std::vector<float> row(const LoadedMatrix& loaded, int32_t gene) {
    const ExpressionMatrix& matrix = loaded.matrix();
    const float* values = matrix.values[gene];
    return std::vector<float>(values, values + matrix.numConditions);
}

TEST(MatrixReader, AcceptedLayoutsGiveTheSameValues) {
    // Values are taken as one stream, not line by line: a gene may span lines, share a line with
    // the next gene, or take values from the following line. Anything after the last declared
    // value is never read. geneRange holds each gene's largest minus smallest value, 3 - 1.5 = 1.5
    // and 6 - 4 = 2 here.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"commas", "@data\n1.5,2,3\n4,5,6\n"},
        {"comma and blank", "@data\n1.5, 2, 3\n4, 5, 6\n"},
        {"blanks", "@data\n1.5 2 3\n4 5 6\n"},
        {"gene split over two lines", "@data\n1.5,\n2,3\n4,5,6\n"},
        {"short line takes from the next", "@data\n1.5 2\n3 4 5\n6\n"},
        {"two genes on one line, tabs", "@data\n1.5\t2\t3\t4\t5\t6"},
        {"number forms", "@data\n1.5,2.,.3e1\n+4,5e0,6.000\n"},
        {"CRLF line ends", "@data\r\n1.5,2,3\r\n4,5,6\r\n"},
        {"lines after the last gene", "@data\n1.5,2,3\n4,5,6\nnot, numbers\n"},
    };
    // Two genes of three conditions with a threshold of 0.1, so every case must give the same two
    // rows.
    for (const auto& c : cases) {
        LoadedMatrix matrix(c.second, 2, 3, 0.1f);
        ASSERT_TRUE(matrix.ok()) << c.first << matrix.echo();
        EXPECT_EQ(row(matrix, 0), (std::vector<float>{1.5f, 2, 3})) << c.first;
        EXPECT_EQ(row(matrix, 1), (std::vector<float>{4, 5, 6})) << c.first;
        EXPECT_EQ(matrix.matrix().geneRange[0], 1.5f) << c.first;
        EXPECT_EQ(matrix.matrix().geneRange[1], 2.0f) << c.first;
    }
}

TEST(MatrixReader, HeaderIsEchoedPieceByPieceOncePerPass) {
    // One condition gives a line buffer of 8 bytes: 7 characters per piece, and a piece
    // beginning with "@data" ends the header even in the middle of a line.
    {
        // "@DATA" in upper case does not end the header; the piece starting "@data1" does, and the
        // rest of that line is skipped, so the single value 7 comes from the next line. The whole
        // header is echoed twice, once for each pass the reader makes over it.
        LoadedMatrix matrix("% long comment\n@DATA\nxxxxxxx@data1\n7\n", 1, 1, 0.1f);
        ASSERT_TRUE(matrix.ok()) << matrix.echo();
        const std::string onePass = "\n % long \n comment\n \n\n @DATA\n\n xxxxxxx\n @data1\n";
        EXPECT_EQ(matrix.echo(), onePass + onePass);
        EXPECT_EQ(row(matrix, 0), std::vector<float>{7});
    }
    LoadedMatrix single("@data\n1 2\n", 1, 2, 0.1f);
    // A plain "@data" header is echoed the same way, once per pass.
    EXPECT_EQ(single.echo(), "\n @data\n\n @data\n");
}

TEST(MatrixReader, BadInputIsReportedOnOneLine) {
    struct BadCase {
        const char* name;
        std::string text;
        int32_t numGenes;
        const char* message;  // after "Error: <path>: "
    };
    // Each message counts genes and conditions from zero; the "declared" part repeats the expected
    // gene count and the two conditions every case uses.
    const std::vector<BadCase> cases = {
        {"no marker", "% header\n1,2\n", 1, "no line beginning with \"@data\"\n"},
        {"no marker, no last line end", "% header\n1,2", 1,
         "no line beginning with \"@data\"\n"},
        {"marker without a line end", "@data", 1,
         "file ends at gene 0, condition 0; 1 genes of 2 values declared\n"},
        {"empty file", "", 1, "no line beginning with \"@data\"\n"},
        {"binary garbage", std::string("@data\n\x89PNG\r\n\x1a\n\0\xff", 14), 1,
         "gene 0, condition 0: value cannot be read\n"},
        {"blank before a comma", "@data\n1.5 ,2\n", 1,
         "gene 0, condition 1: value cannot be read\n"},
        {"text instead of a number", "@data\n1,2\n3,x\n", 2,
         "gene 1, condition 1: value cannot be read\n"},
        {"trailing comma after a gene", "@data\n1,2,\n3,4\n", 2,
         "gene 1, condition 0: value cannot be read\n"},
        {"file ends early", "@data\n1,2\n3\n", 2,
         "file ends at gene 1, condition 1; 2 genes of 2 values declared\n"},
    };
    for (const BadCase& c : cases) {
        LoadedMatrix matrix(c.text, c.numGenes, 2, 0.1f);
        EXPECT_FALSE(matrix.ok()) << c.name;
        // The error stands on a line of its own; what was printed before the reader ends a line.
        std::string printed = "\n" + matrix.echo();
        std::string expected = "\nError: " + matrix.path() + ": " + c.message;
        // Guards the substr below, which would throw if the printed text were shorter than the
        // expected line.
        ASSERT_GE(printed.size(), expected.size()) << c.name;
        EXPECT_EQ(printed.substr(printed.size() - expected.size()), expected) << c.name;
        // A failed read leaves no value rows behind.
        EXPECT_EQ(matrix.matrix().values, nullptr) << c.name;
    }
    // Called without LoadedMatrix, since that would create the file; nothing is printed before the
    // error, so the whole output must equal the line.
    const std::string missing = "/nonexistent/matrix.txt";
    ExpressionMatrix unread;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(readMatrix(runArguments(missing, missing, 1, 1, 0.1f, 1, 1, 0), stdout, &unread));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Error: /nonexistent/matrix.txt: cannot open for reading\n");
}

// Values sort in ascending order, and equal values put the later index first: {2, 1, 2} gives
// index 1, then 2, then 0, and five equal values come out as 4, 3, 2, 1, 0.
TEST(MatrixReader, ConditionOrderKeepsItsRuleForEqualValues) {
    const std::vector<std::pair<std::vector<float>, std::vector<int16_t>>> cases = {
        {{2, 1, 2}, {1, 2, 0}},
        {{5, 5, 5, 5, 5}, {4, 3, 2, 1, 0}},
        {{3, 1, 2}, {1, 2, 0}},
        {{0.5f, -1, 7, 0.5f, 3, -1}, {5, 1, 3, 0, 4, 2}},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> idx;
        for (size_t i = 0; i < c.first.size(); ++i) idx.push_back(static_cast<int16_t>(i));
        // Sorts the indices in place, comparing the values they point at in c.first.
        sortConditionsByValue(idx.data(), static_cast<int32_t>(idx.size()), c.first.data());
        EXPECT_EQ(idx, c.second) << ::testing::PrintToString(c.first);
    }
}

// Positions are linked where their values lie the threshold share of the range apart; a
// step from a position follows the first link met going up (or down) from it.
TEST(MatrixReader, StepsFollowTheRegulationLinks) {
    struct StepCase {
        const char* name;
        std::string values;
        float regthreshold;
        std::vector<int16_t> upSteps, downSteps;  // upStep and downStep from each position
    };
    // In the first case the range is 2, so positions must lie 0.5 * 2 = 1 apart: 0 links up to 2
    // and 0.5 to 2, and 2 links down to 0.5. Equal values give a range of 0 and no links; -1 means
    // no step.
    const std::vector<StepCase> cases = {
        {"0, 0.5, 2 with 0.5", "0,0.5,2", 0.5f, {2, 2, -1}, {-1, -1, 1}},
        {"each position one step up", "0,1,2,3", 0.3f, {1, 2, 3, -1}, {-1, 0, 1, 2}},
        {"a far partner is linked once", "0,0.1,1,1.1", 0.5f, {2, 2, -1, -1}, {-1, -1, 1, 1}},
        {"threshold above the range", "0,3,1", 2.0f, {-1, -1, -1}, {-1, -1, -1}},
        {"all values equal", "4,4,4", 0.1f, {-1, -1, -1}, {-1, -1, -1}},
    };
    for (const StepCase& c : cases) {
        int32_t count = static_cast<int32_t>(c.upSteps.size());
        LoadedMatrix matrix("@data\n" + c.values + "\n", 1, count, c.regthreshold);
        ASSERT_TRUE(matrix.ok()) << c.name;
        std::vector<int16_t> upSteps, downSteps;
        for (int32_t p = 0; p < count; ++p) {
            upSteps.push_back(upStep(matrix.matrix(), 0, p));
            downSteps.push_back(downStep(matrix.matrix(), 0, p));
        }
        EXPECT_EQ(upSteps, c.upSteps) << c.name;
        EXPECT_EQ(downSteps, c.downSteps) << c.name;
        // Positions just past either end of the row also answer -1.
        EXPECT_EQ(upStep(matrix.matrix(), 0, count), -1) << c.name;
        EXPECT_EQ(downStep(matrix.matrix(), 0, -1), -1) << c.name;
    }
}

TEST(MatrixReader, RankIsTheInverseOfTheValueOrder) {
    // Row 0 is 2, 1, 2, 5: by the tie rule the positions hold conditions 1, 2, 0, 3, and rank
    // inverts that, condition 0 sitting at position 2, condition 1 at 0, condition 2 at 1 and
    // condition 3 at 3.
    LoadedMatrix matrix("@data\n2,1,2,5\nnan,1,2,3\n", 2, 4, 0.1f);
    ASSERT_TRUE(matrix.ok());
    const GeneRegulationIndex& index = matrix.matrix().valueOrder[0];
    std::vector<int16_t> conds, ranks;
    for (int32_t p = 0; p < 4; ++p) conds.push_back(index.positions[p].cond);
    for (int32_t c = 0; c < 4; ++c) ranks.push_back(index.rank[c]);
    EXPECT_EQ(conds, (std::vector<int16_t>{1, 2, 0, 3}));
    EXPECT_EQ(ranks, (std::vector<int16_t>{2, 0, 1, 3}));
    // A first value that is not a number makes the range one too, which keeps the gene
    // out of every cluster.
    EXPECT_TRUE(std::isnan(matrix.matrix().geneRange[1]));
}

}  // namespace
