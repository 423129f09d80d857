// A run of the test's own over a small matrix file, with its result file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "belmise/clustering_run.h"
#include "tests/belmise/matrix_fixture.h"

namespace belmise {

// The header text a run's result is expected to carry, shared by the run tests.
const char resultHeader[] =
    "Conditions (No. p-members: No. n-members): gene number for p-members ; gene number for "
    "p-members\n";

// Eight genes of five conditions each.
const char sampleMatrix[] =
    "@data\n1,7,2,0,4\n12,24,14,10,18\n0.5,3.5,1,0,2\n5,5.2,4.8,5.1,4.9\n3,1,2,0.5,2.5\n"
    "-1,-7,-2,0,-4\n2,2,9,8,1\n7,6,5,4,3\n";

class RunTest : public ::testing::Test {
protected:
    // Fresh scratch paths for each test; TearDown removes both files, so no test sees another's
    // data or result.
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
        // The data file is rewritten on every call, so one test may run several matrices in turn.
        writeTextFile(dataPath_, matrix);
        ::testing::internal::CaptureStdout();
        runClustering(runArguments(dataPath_, resultPath_, numGenes, numConditions, regthreshold,
                                    MinGene, MinC, epsilon),
                      stdout);
        return ::testing::internal::GetCapturedStdout();
    }

    // Answers the text's last line with its newline: for "a\nbc\n", end is 4, the search from 3
    // finds the newline at 1, and "bc\n" is returned. A single line has no earlier newline, so
    // npos + 1 wraps to 0 and the whole text is returned.
    static std::string lastLine(const std::string& text) {
        size_t end = text.size() - 1;
        return text.substr(text.rfind('\n', end - 1) + 1);
    }

    std::string dataPath_;
    std::string resultPath_;
};

}  // namespace belmise
