// Files for the unit tests: data files written from a text, output files read back, each
// under a name of its own in the test folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/file_owner.h"

// A path in the test folder that no other test process, and no other call in this one, uses.
inline std::string scratchPath(const std::string& name) {
    static int taken = 0;
    return ::testing::TempDir() + std::to_string(getpid()) + "_" + std::to_string(++taken) +
           "_" + name;
}

inline void writeTextFile(const std::string& path, const std::string& text) {
    common::FileOwner file = common::openFile(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file.get());
}

// Everything written to an output file opened for the test.
inline std::string readBack(FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    return text;
}

// The whole file, or "(none)" when it cannot be opened.
inline std::string readTextFile(const std::string& path) {
    common::FileOwner file = common::openFile(path.c_str(), "rb");
    return file == nullptr ? "(none)" : readBack(file.get());
}

// Runs each test in a fresh folder of its own, for runs that write to the working directory.
class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = scratchPath("folder.XXXXXX");
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        folder_ = pattern;
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home_ = here;
        ASSERT_EQ(chdir(folder_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(home_.c_str()), 0);
        std::system(("rm -rf " + folder_).c_str());
    }

private:
    std::string folder_, home_;
};
