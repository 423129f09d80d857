// What the tests of the shard files share: a run's identity over a loaded matrix, the line a
// reader prints, and damaged copies of a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "belmise/shards/shard_trace_file.h"
#include "tests/belmise/matrix_fixture.h"

// The identity a shard of the matrix's run gives its files (shard 0: the plan).
inline belmise::ShardRunIdentity shardRunOf(const LoadedMatrix& matrix, int32_t shardIndex,
                                            int32_t shardCount, int32_t taskLevel,
                                            uint64_t taskCount) {
    const belmise::ClusteringArguments& args = matrix.args();
    belmise::DataIdentity data{};
    EXPECT_TRUE(belmise::identifyDataFile(matrix.path().c_str(), &data)) << matrix.path();
    return belmise::ShardRunIdentity{matrix.path(), data,          args.numGenes,
                                     args.numConditions, args.MinGene, args.MinC,
                                     args.regthreshold,  args.epsilon, shardIndex,
                                     shardCount,         taskLevel,    taskCount};
}

// What a reader answered and printed.
struct ReaderOutcome {
    bool accepted;
    std::string printed;
};

template <typename Read>
ReaderOutcome outcomeOf(Read read) {
    ::testing::internal::CaptureStdout();
    bool accepted = read();
    return ReaderOutcome{accepted, ::testing::internal::GetCapturedStdout()};
}

inline void expectRefused(const ReaderOutcome& outcome, const std::string& named,
                          const std::string& problem) {
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.printed, "Error: " + named + ": " + problem + "\n");
}

constexpr size_t shardMagicBytes = 8;

// Every copy of a good file cut short, and every copy with one byte inverted, is refused
// with one line naming the file: cut inside the magic it is no file of that kind, cut later
// it is truncated. An inverted high byte of a count claims gigabytes. The copies' lines are
// captured together, one line a copy.
template <typename Read>
void expectEveryCutOrInvertedCopyRefused(const std::string& good, const std::string& path,
                                         const std::string& notThisKind, Read read) {
    struct Copy {
        std::string bytes;
        std::string line;  // the whole line, or for an inverted byte its start
    };
    const std::string named = "Error: " + path + ": ";
    std::vector<Copy> copies;
    for (size_t length = 0; length < good.size(); ++length)
        copies.push_back({good.substr(0, length),
                          named + (length < shardMagicBytes ? notThisKind : "truncated")});
    for (size_t at = 0; at < good.size(); ++at) {
        copies.push_back({good, named});
        copies.back().bytes[at] = static_cast<char>(~good[at]);
    }
    ::testing::internal::CaptureStdout();
    std::vector<bool> accepted;
    for (const Copy& copy : copies) {
        std::remove(path.c_str());  // a new file each time: truncating one waits for the disk
        writeTextFile(path, copy.bytes);
        accepted.push_back(read());
    }
    std::istringstream printed(::testing::internal::GetCapturedStdout());
    for (size_t c = 0; c < copies.size(); ++c) {
        std::string line;
        bool cut = c < good.size();
        size_t where = cut ? c : c - good.size();
        ASSERT_TRUE(std::getline(printed, line)) << "no line for copy " << c;
        EXPECT_FALSE(accepted[c]) << (cut ? "cut at " : "inverted byte ") << where;
        if (cut)
            EXPECT_EQ(line, copies[c].line) << "cut at " << where;
        else
            EXPECT_EQ(line.rfind(named, 0), 0u) << "inverted byte " << where << ": " << line;
    }
    EXPECT_EQ(printed.peek(), EOF) << "more lines than copies";
}

// A good file of the kind ("trace" or "plan") with the other kind's magic, another version,
// a byte past its end or its checksum changed is refused with the line that says so; and
// so is every copy cut short or with a byte inverted.
template <typename Read>
void expectDamagedFilesRefused(const std::string& good, const std::string& path,
                               const std::string& kind, const char* otherMagic, Read read) {
    const std::string notThisKind = "not a shard " + kind;
    std::string otherKind = good, otherVersion = good, longer = good + '\0', otherChecksum = good;
    otherKind.replace(0, shardMagicBytes, otherMagic);
    otherVersion[shardMagicBytes] = 2;
    otherChecksum.back() = static_cast<char>(good.back() ^ 1);
    const std::pair<std::string, std::string> changed[] = {
        {otherKind, notThisKind},
        {otherVersion, kind + " format version not read by this build"},
        {longer, "damaged: bytes after its end"},
        {otherChecksum, "damaged: checksum differs"},
    };
    for (const auto& c : changed) {
        writeTextFile(path, c.first);
        expectRefused(outcomeOf(read), path, c.second);
    }
    expectEveryCutOrInvertedCopyRefused(good, path, notThisKind, read);
}
