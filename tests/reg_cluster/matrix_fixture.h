// A matrix file of the test's own, loaded into the process-wide run context.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "reg_cluster/matrix_reader.h"
#include "reg_cluster/run_context.h"

inline void writeTextFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

inline std::string readTextFile(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return "(missing)";
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
    return text;
}

// Sets every parameter of a run; the data file is `path`, the result file `resultPath`.
inline void setRunParameters(const std::string& path, const std::string& resultPath,
                             int32_t numGenes, int32_t numConditions, float regthreshold,
                             int32_t MinGene, int32_t MinC, float epsilon) {
    ClusterRunContext& run = clusterRun;
    run.datafile = path.c_str();
    run.resultfile = resultPath.c_str();
    run.numGenes = numGenes;
    run.numConditions = numConditions;
    run.regthreshold = regthreshold;
    run.MinGene = MinGene;
    run.MinC = MinC;
    run.epsilon = epsilon;
}

// Writes the matrix text to a file, reads it with readMatrix and releases it at the end.
// The run context holds one matrix, so only one of these may live at a time.
class LoadedMatrix {
public:
    LoadedMatrix(const std::string& text, int32_t numGenes, int32_t numConditions,
                 float regthreshold, int32_t MinGene = 1, int32_t MinC = 1, float epsilon = 0)
        : path_(::testing::TempDir() + std::to_string(getpid()) + "_belmise_matrix.txt"),
          resultPath_(::testing::TempDir() + std::to_string(getpid()) + "_belmise_result.txt") {
        writeTextFile(path_, text);
        setRunParameters(path_, resultPath_, numGenes, numConditions, regthreshold, MinGene,
                         MinC, epsilon);
        ::testing::internal::CaptureStdout();
        ok_ = readMatrix();
        echo_ = ::testing::internal::GetCapturedStdout();
    }
    ~LoadedMatrix() {
        releaseMatrix();
        std::remove(path_.c_str());
        std::remove(resultPath_.c_str());
    }
    LoadedMatrix(const LoadedMatrix&) = delete;
    LoadedMatrix& operator=(const LoadedMatrix&) = delete;

    bool ok() const { return ok_; }
    const std::string& echo() const { return echo_; }
    const std::string& resultPath() const { return resultPath_; }

private:
    std::string path_;
    std::string resultPath_;
    bool ok_ = false;
    std::string echo_;
};
