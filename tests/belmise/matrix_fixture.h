// A matrix file of the test's own, read into a matrix of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "belmise/matrix_reader.h"
#include "belmise/tables.h"
#include "tests/common/test_files.h"

// A matrix of made-up values, the same on every run: enough genes that the same cluster is
// met again in other tasks and below other windows.
inline std::string madeUpMatrix(int32_t numGenes, int32_t numConditions) {
    std::string text = "@data\n";
    uint32_t state = 12345;
    for (int32_t g = 0; g < numGenes; ++g) {
        for (int32_t c = 0; c < numConditions; ++c) {
            state = state * 1103515245u + 12345u;
            text += std::to_string((state >> 16) % 100) + (c + 1 < numConditions ? "," : "\n");
        }
    }
    return text;
}

inline belmise::ClusteringArguments runArguments(const std::string& path,
                                                       const std::string& resultPath,
                                                       int32_t numGenes, int32_t numConditions,
                                                       float regthreshold, int32_t MinGene,
                                                       int32_t MinC, float epsilon) {
    return belmise::ClusteringArguments{
        numGenes, numConditions, regthreshold,       MinGene, MinC,
        epsilon,  path.c_str(),  resultPath.c_str(), 0};
}

// Writes the matrix text to a file and reads it with readMatrix; removes its files at the end.
class LoadedMatrix {
public:
    LoadedMatrix(const std::string& text, int32_t numGenes, int32_t numConditions,
                 float regthreshold, int32_t MinGene = 1, int32_t MinC = 1, float epsilon = 0)
        : path_(scratchPath("matrix.txt")),
          resultPath_(scratchPath("result.txt")),
          args_(runArguments(path_, resultPath_, numGenes, numConditions, regthreshold,
                                    MinGene, MinC, epsilon)) {
        writeTextFile(path_, text);
        ::testing::internal::CaptureStdout();
        ok_ = belmise::readMatrix(args_, stdout, &matrix_);
        echo_ = ::testing::internal::GetCapturedStdout();
    }
    ~LoadedMatrix() {
        std::remove(path_.c_str());
        std::remove(resultPath_.c_str());
    }
    LoadedMatrix(const LoadedMatrix&) = delete;
    LoadedMatrix& operator=(const LoadedMatrix&) = delete;

    bool ok() const { return ok_; }
    const std::string& echo() const { return echo_; }
    const std::string& path() const { return path_; }
    const std::string& resultPath() const { return resultPath_; }
    const belmise::ClusteringArguments& args() const { return args_; }
    const belmise::ExpressionMatrix& matrix() const { return matrix_; }

private:
    std::string path_;
    std::string resultPath_;
    belmise::ClusteringArguments args_;
    belmise::ExpressionMatrix matrix_;
    bool ok_ = false;
    std::string echo_;
};
