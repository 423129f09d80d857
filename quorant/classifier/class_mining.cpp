/*
 * Runs one rule group mining call for one class through files. The rows go to a transactions file
 * in a fresh temporary folder, the miner writes its groups to a rules file there, and the items of
 * each group are read back from that file. ScratchFolder owns the folder, so every way out, a
 * throw included, removes the three files and the folder. The call's printed lines are captured,
 * so a failure throws with that call's own error line.
 */
#include "quorant/classifier/class_mining.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/captured_lines.h"
#include "common/file_owner.h"
#include "miners/rule_classifier.h"
#include "quorant/topk_run.h"

namespace quorant::classifier {

namespace {

// A private folder for one call, removed with the files named in it when it goes.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        // Uses TMPDIR when it is set and not empty, else /tmp. mkdtemp replaces the six X's in
        // place, so the pattern is copied into a writable buffer ended by a NUL.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/miners-classify-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr) {
            // The message names the parent folder, which is the pattern cut at its last slash.
            throw miners::ClassifierError("cannot make a temporary folder in " +
                                          pattern.substr(0, pattern.rfind('/')) + ": " +
                                          std::strerror(errno));
        }
        path_ = name.data();
    }
    ~ScratchFolder() {
        // Only these three names are removed, and a name that was never created just fails to be
        // removed. rmdir then succeeds only when no other file was left in the folder.
        for (const char* name : {"transactions.txt", "rules.txt", "status.tmp"}) {
            std::remove(file(name).c_str());
        }
        rmdir(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void writeTransactions(const std::string& path, const std::vector<const std::vector<int>*>& rowItems,
                       const std::vector<int>& rowLabels) {
    common::FileOwner out = common::openFile(path.c_str(), "w");
    if (!out) throw miners::ClassifierError(path + ": cannot open for writing");
    std::fputs("@data\n", out.get());
    for (std::size_t row = 0; row < rowItems.size(); row++) {
        // Each row becomes one line: each item followed by ", ", then the label; e.g. items 3 and
        // 7 with label 1 give "3, 7, 1".
        for (int item : *rowItems[row]) std::fprintf(out.get(), "%d, ", item);
        std::fprintf(out.get(), "%d\n", rowLabels[row]);
    }
    // A false result from closeFile is reported as a write failure.
    if (!common::closeFile(out)) throw miners::ClassifierError(path + ": cannot write");
}

// The items of each group in a rule file: "items : class confidence support" lines, each
// followed by a line of its rows.
std::vector<std::vector<int>> readGroupItems(const std::string& path) {
    common::FileOwner in = common::openFile(path.c_str(), "r");
    std::vector<std::vector<int>> groups;
    // A missing rules file yields no groups rather than an error.
    if (!in) return groups;
    std::string line;
    // Lines are built one character at a time and parsed only when a '\n' ends them.
    for (int c; (c = std::fgetc(in.get())) != EOF;) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        std::size_t colon = line.find(':');
        // Lines without a colon, such as the row lines, are skipped. On a rule line only the
        // numbers before the colon are read; e.g. "4 9 : 1 0.9 5" gives items 4 and 9, and strtol
        // stops at the ':'.
        if (colon != std::string::npos) {
            std::vector<int> items;
            const char* at = line.c_str();
            const char* end = at + colon;
            while (at < end) {
                char* next;
                long item = std::strtol(at, &next, 10);
                if (next == at) break;
                items.push_back(static_cast<int>(item));
                at = next;
            }
            groups.push_back(std::move(items));
        }
        line.clear();
    }
    return groups;
}

// The last "Error: ..." line of a call's printed lines, without its line end.
std::string lastErrorLine(std::string_view printed) {
    std::size_t at = printed.rfind("Error: ");
    // When no error line was captured, the name of the failed call stands as the message.
    if (at == std::string_view::npos) return "constructTopKRules failed";
    // On the last line find returns npos and substr clamps the count, so the error runs to the end
    // of the text.
    return std::string(printed.substr(at, printed.find('\n', at) - at));
}

}  // namespace

std::vector<std::vector<int>> mineClassGroups(const std::vector<const std::vector<int>*>& rowItems,
                                              const std::vector<int>& rowLabels, int classIndex,
                                              int support, int kValue,
                                              miners::CallMonitor* monitor) {
    ScratchFolder folder;
    std::string data = folder.file("transactions.txt"), rules = folder.file("rules.txt"),
                status = folder.file("status.tmp");
    writeTransactions(data, rowItems, rowLabels);
    // The item range passed to the miner is largest + 1, so ids run from 0 to the largest; e.g.
    // items up to 57 give 58. The rows in the class and the rest are counted for the miner's
    // arguments.
    int largest = 0, inClass = 0;
    for (std::size_t row = 0; row < rowItems.size(); row++) {
        for (int item : *rowItems[row]) largest = std::max(largest, item);
        inClass += rowLabels[row] == classIndex;
    }
    int outOfClass = static_cast<int>(rowItems.size()) - inClass;
    miners::RuleGroupArguments args{data.c_str(),   classIndex,  support, inClass,
                                    outOfClass,     largest + 1, kValue,  rules.c_str(),
                                    status.c_str(), monitor};
    // The call's own lines (progress, run time) are of no use to a classifier's user; its
    // error line is read from them, as the library's kept line belongs to all its calls.
    common::CapturedLines log;
    bool ran = quorant::runTopKMining(args, log.file());
    // A failed or stopped call throws before the rules file is read, and folder's destructor still
    // removes the scratch files.
    if (!ran) throw miners::MiningError(lastErrorLine(log.text()));
    // The folder outlives this return expression, so the groups are read before it is removed.
    return readGroupItems(rules);
}

}  // namespace quorant::classifier
