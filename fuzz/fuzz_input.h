// What both fuzz targets share: the scratch folder they run in, and the split of one fuzz
// input into the call's numeric arguments (its first line) and the data file (the rest).
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_owner.h"

// The data file of every call, in the scratch folder; each target names its outputs.
static const char fuzzDataFile[] = "data.txt";

// libFuzzer reads its arguments only after the target's initialisation, which changes the
// working directory; so paths given relative to where it was started are anchored there
// now: corpus folders and files, and the values of the flags that name files. Crash inputs
// land in the starting folder, as they would without the change of directory.
inline void anchorFuzzerPaths(int* argc, char*** argv) {
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    char start[4096];
    if (getcwd(start, sizeof start) == nullptr) return;
    const char* pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                               "-merge_control_file=", "-features_dir="};
    bool artifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        size_t valueAt = arg[0] == '-' ? std::string::npos : 0;
        for (const char* flag : pathFlags)
            if (arg.compare(0, std::strlen(flag), flag) == 0) valueAt = std::strlen(flag);
        artifactPrefix = artifactPrefix || arg.compare(0, 17, "-artifact_prefix=") == 0;
        if (i > 0 && valueAt != std::string::npos && arg.size() > valueAt && arg[valueAt] != '/')
            arg.insert(valueAt, std::string(start) + "/");
        texts.push_back(arg);
    }
    if (!artifactPrefix) texts.push_back(std::string("-artifact_prefix=") + start + "/");
    for (std::string& text : texts) pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = pointers.data();
}

// A fresh folder as the working directory, so that files the library writes there
// ("status.tmp" among them) never meet anything else; the folder goes when the process ends.
// The library's standard output goes to /dev/null, so the fuzzer's log stays readable.
inline void enterScratchFolder(int* argc, char*** argv, void (*removeOutputs)()) {
    anchorFuzzerPaths(argc, argv);
    static std::string folder;
    static void (*removeAtExit)() = nullptr;
    const char* tmp = std::getenv("TMPDIR");
    folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/miners-fuzz-XXXXXX";
    if (mkdtemp(&folder[0]) == nullptr || chdir(folder.c_str()) != 0) {
        std::perror("fuzz: scratch folder");
        std::exit(1);
    }
    removeAtExit = removeOutputs;
    std::atexit([] {
        removeAtExit();
        unlink(fuzzDataFile);
        if (chdir("/") == 0) rmdir(folder.c_str());
    });
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::perror("fuzz: /dev/null");
        std::exit(1);
    }
}

// The numbers of the first line, read leniently: tokens split at blanks and commas, and a
// number that is missing or does not parse gives way to the caller's default.
constexpr int maxArguments = 8;

struct ArgumentLine {
    double values[maxArguments];
    bool present[maxArguments];
    int count;
};

inline ArgumentLine readArgumentLine(const uint8_t* data, size_t size, size_t* dataStart) {
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
    size_t length = end == nullptr ? size : static_cast<size_t>(end - data);
    *dataStart = end == nullptr ? size : length + 1;
    std::string line(reinterpret_cast<const char*>(data), length);
    ArgumentLine args = {};
    const char* separators = " \t\r,";
    for (char* token = std::strtok(&line[0], separators);
         token != nullptr && args.count < maxArguments; token = std::strtok(nullptr, separators)) {
        char* after = nullptr;
        args.values[args.count] = std::strtod(token, &after);
        args.present[args.count] = after != token;
        ++args.count;
    }
    return args;
}

// The argument as an integer in lowest .. highest; outside values are moved to the nearer
// end, so that one value below the valid range still reaches the argument checks.
inline int32_t integerArgument(const ArgumentLine& args, int index, int32_t fallback,
                               int32_t lowest, int32_t highest) {
    if (index >= args.count || !args.present[index] || std::isnan(args.values[index]))
        return fallback;
    double value = args.values[index];
    if (value < lowest) return lowest;
    if (value > highest) return highest;
    return static_cast<int32_t>(value);
}

// The argument as a decimal, or the fallback when it is missing; NaN and infinities pass.
inline double decimalArgument(const ArgumentLine& args, int index, double fallback) {
    if (index >= args.count || !args.present[index]) return fallback;
    return args.values[index];
}

// Writes the data file of one call; a short write would fuzz the file system, not the reader.
inline void writeDataFile(const uint8_t* bytes, size_t size) {
    common::FileOwner file = common::openFile(fuzzDataFile, "wb");
    if (file == nullptr || std::fwrite(bytes, 1, size, file.get()) != size ||
        !common::closeFile(file)) {
        std::perror("fuzz: data file");
        std::abort();
    }
}
