// Files the tests write and read back, each under a name of its own in the test folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/file_owner.h"

// A path in the test folder that no other test of this process uses at the same time.
inline std::string scratchPath(const std::string& name) {
    static int taken = 0;
    return ::testing::TempDir() + std::to_string(getpid()) + "_" + std::to_string(++taken) +
           "_belmise_" + name;
}

inline void writeTextFile(const std::string& path, const std::string& text) {
    common::FileOwner f = common::openFile(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f.get());
}

inline std::string readTextFile(const std::string& path) {
    std::string text;
    common::FileOwner f = common::openFile(path.c_str(), "rb");
    if (f == nullptr) return "(missing)";
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) text.append(buffer, got);
    return text;
}
