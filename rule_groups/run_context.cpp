/*
 * Holds the process-wide run state and the JNI entry that fills it from a Java call, then drives
 * one mining run. The arguments are checked, the counts and table pointers reset, the top-k lists
 * and row header table allocated, the row prefix tree built and the output files opened; then
 * either the search or the single-rule path runs, and the rule groups are written. Error lines
 * printed while rejecting a call are kept in a buffer that the host can read back once the call
 * returns. A flag admits one call at a time, because the tables the run fills live in the shared
 * ruleRun.
 */
#include "rule_groups/run_context.h"

#include <sys/time.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "common/error_line.h"

#include "rule_groups/row_enumeration.h"
#include "rule_groups/row_prefix_tree.h"
#include "rule_groups/rule_writer.h"

RuleRunContext ruleRun;

// Set by the exchange on entry and cleared once the call has flushed its output, so an overlapping
// call reads true and is refused.
std::atomic<bool> ruleCallRunning{false};

namespace {
// An empty text, with the first character zero, means the last admitted call kept no error line.
char ruleCallError[common::keptErrorLineSize];
}

void printRuleError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    common::printAndKeepErrorLine(ruleCallError, format, args);
    va_end(args);
}

const char* lastRuleCallError() { return ruleCallError; }

JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_ruleGroupsError(JNIEnv* env, jclass) {
    // An empty buffer answers null; otherwise a new Java string is made from the kept line.
    return ruleCallError[0] == '\0' ? nullptr : env->NewStringUTF(ruleCallError);
}

namespace {

// A null string, or a conversion that fails (leaving an OutOfMemoryError pending for the
// caller), gives no characters; the call then has nothing to run on.
const char* pathChars(JNIEnv* env, jstring path, const char* name) {
    const char* chars = path == nullptr ? nullptr : env->GetStringUTFChars(path, nullptr);
    if (chars == nullptr) printRuleError("\nError: %s: cannot read the path string\n", name);
    return chars;
}

void releasePathChars(JNIEnv* env, jstring path, const char* chars) {
    if (chars != nullptr) env->ReleaseStringUTFChars(path, chars);
}

void printCallParameters(jint classlabel, jint support, jint pTrans, jint nTrans, jint numItems,
                         jint kValue) {
    std::printf("#classlabel: %d \n", classlabel);
    std::printf("#support: %d \n", support);
    std::printf("#pTrans: %d \n", pTrans);
    std::printf("#nTrans: %d \n", nTrans);
    std::printf("#numItems: %d \n", numItems);
    std::printf("#kValue: %d \n", kValue);
}

bool runCall(JNIEnv* env, jstring datafile, jint classlabel, jint support, jint pTrans,
             jint nTrans, jint numItems, jint kValue, jstring ruleFile) {
    std::printf("\n In C++, constructTopKRules");
    const char* dataPath = pathChars(env, datafile, "datafile");
    // When the data path cannot be read, ruleFile is never converted, so there is nothing of it to
    // release.
    if (dataPath == nullptr) return false;
    std::printf("datafile: %s \n", dataPath);
    printCallParameters(classlabel, support, pTrans, nTrans, numItems, kValue);
    const char* rulePath = pathChars(env, ruleFile, "ruleFile");
    bool done = false;
    if (rulePath != nullptr) {
        std::printf("ruleFile: %s \n", rulePath);
        // The path pointers stay valid only until the releases below, so nothing may keep
        // ruleRun.datafile or ruleRun.ruleFile after runTopKMining returns.
        ruleRun.classlabel = classlabel;
        ruleRun.support = support;
        ruleRun.pTrans = pTrans;
        ruleRun.ruleFile = rulePath;
        ruleRun.datafile = dataPath;
        ruleRun.nTrans = nTrans;
        ruleRun.numItems = numItems;
        ruleRun.kValue = kValue;
        done = runTopKMining();
    }
    // Released in reverse order of conversion; releasePathChars skips a pointer that was never
    // obtained.
    releasePathChars(env, ruleFile, rulePath);
    releasePathChars(env, datafile, dataPath);
    return done;
}

}  // namespace

bool constructTopKRulesCall(JNIEnv* env, jstring datafile, jint classlabel, jint support,
                            jint pTrans, jint nTrans, jint numItems, jint kValue,
                            jstring ruleFile) {
    // The run state is process-wide: a call that overlapped a running one would corrupt it.
    if (ruleCallRunning.exchange(true)) {
        std::printf("\nError: constructTopKRules: refused while another call is running\n");
        std::fflush(stdout);
        return false;
    }
    // Cleared only after the call is admitted, so a refused call leaves the previous call's error
    // readable; the refusal line is printed directly and is not kept.
    ruleCallError[0] = '\0';
    bool done = runCall(env, datafile, classlabel, support, pTrans, nTrans, numItems, kValue,
                        ruleFile);
    // The Java side may print too; our lines must reach the stream before it does.
    std::fflush(stdout);
    // Cleared after the flush, so a following call cannot start printing before this call's lines
    // are out.
    ruleCallRunning.store(false);
    return done;
}

JNIEXPORT void JNICALL Java_classifiers_RCBTClassifier_constructTopKRules(
    JNIEnv* env, jobject, jstring datafile, jint classlabel, jint support, jint pTrans,
    jint nTrans, jint numItems, jint kValue, jstring ruleFile) {
    constructTopKRulesCall(env, datafile, classlabel, support, pTrans, nTrans, numItems, kValue,
                           ruleFile);
}

namespace {

// Row ids are held in the int16_t rowId of the tree nodes, whose largest value is 32767;
// checkRunArguments enforces this bound on pTrans + nTrans.
constexpr int32_t maxRows = 32767;

struct Timestamp {
    long seconds;
    long milliseconds;
};

Timestamp takeTimestamp() {
    timeval now;
    gettimeofday(&now, nullptr);
    // Microseconds are truncated to whole milliseconds.
    return {static_cast<long>(now.tv_sec), static_cast<long>(now.tv_usec / 1000)};
}

// The millisecond part may be negative; the seconds part makes up for it. From 1 s 900 ms to 3 s
// 100 ms: -0.8 + 2 = 1.2 seconds.
double secondsBetween(const Timestamp& start, const Timestamp& end) {
    return (end.milliseconds - start.milliseconds) / 1000.0 +
           static_cast<double>(end.seconds - start.seconds);
}

// Always answers false, so a check can return its result directly.
bool reportArgument(const char* name, const char* problem) {
    printRuleError("Error: %s: %s\n", name, problem);
    return false;
}

// Tables and counts start empty, so that a call stopping early releases exactly what it made.
void resetRunState() {
    // Set first, because newRowHeaderTable and allocTopKLists size their tables by totalRows.
    ruleRun.totalRows = ruleRun.pTrans + ruleRun.nTrans;
    ruleRun.frequentItemCount = 0;
    ruleRun.posCount = 0;
    ruleRun.negCount = 0;
    ruleRun.setAsideCount = 0;
    ruleRun.groupCount = 0;
    ruleRun.maxPathPositives = 0;
    ruleRun.frequentIndex = nullptr;
    ruleRun.rowLineIndex = nullptr;
    ruleRun.setAsideRows = nullptr;
    ruleRun.rowTally = nullptr;
    ruleRun.topkConf = nullptr;
    ruleRun.topkSupport = nullptr;
    ruleRun.topkGroup = nullptr;
    ruleRun.groupItems = nullptr;
    ruleRun.groupItemCount = nullptr;
    ruleRun.groupRows = nullptr;
    ruleRun.statusOut = nullptr;
    ruleRun.ruleOut = nullptr;
}

// *created, when asked for, tells whether the file came into being with this open.
FILE* openForAppending(const char* path, bool* created = nullptr) {
    // Tested before fopen, since "a+" creates a missing file and the test would then always find
    // it.
    if (created != nullptr) *created = access(path, F_OK) != 0;
    FILE* file = std::fopen(path, "a+");
    if (file == nullptr) printRuleError("Error: %s: cannot open for appending\n", path);
    return file;
}

// Opened only once the input is known to be good, so a bad call leaves both files as they
// were; when one cannot be opened, neither is written nor left behind newly created.
bool openOutputFiles() {
    bool statusCreated = false;
    ruleRun.statusOut = openForAppending("status.tmp", &statusCreated);
    if (ruleRun.statusOut == nullptr) return false;
    ruleRun.ruleOut = openForAppending(ruleRun.ruleFile);
    if (ruleRun.ruleOut != nullptr) return true;
    std::fclose(ruleRun.statusOut);
    ruleRun.statusOut = nullptr;
    // Removed only when this call created it, so a status file that existed before stays in place.
    if (statusCreated) std::remove("status.tmp");
    return false;
}

void closeOutputFiles() {
    std::fclose(ruleRun.statusOut);
    std::fclose(ruleRun.ruleOut);
    ruleRun.statusOut = nullptr;
    ruleRun.ruleOut = nullptr;
}

template <typename T>
T** allocRows(int32_t rows, int32_t columns) {
    // Only the rows are zeroed; every pointer of the outer array is filled before it is returned.
    auto** table = static_cast<T**>(allocOrExit(sizeof(T*) * rows));
    for (int32_t r = 0; r < rows; ++r) {
        table[r] = static_cast<T*>(zeroAllocOrExit(sizeof(T) * columns));
    }
    return table;
}

template <typename T>
void freeRows(T**& table, int32_t rows) {
    // The null test lets releaseRunTables run on tables that were never made.
    if (table == nullptr) return;
    for (int32_t r = 0; r < rows; ++r) std::free(table[r]);
    std::free(table);
    table = nullptr;
}

template <typename T>
void freeTable(T*& table) {
    std::free(table);
    table = nullptr;
}

// Without memory the run cannot go on, nor unwind in a useful way: the process ends.
// An empty table still gets its own block, so a null pointer always means "not made".
void* checkedBlock(void* block, size_t bytes) {
    if (block == nullptr) {
        std::printf("Error: cannot allocate memory with size %zu!\n", bytes);
        std::exit(-1);
    }
    return block;
}

}  // namespace

// A zero-byte request asks for one byte, so a null return for size 0 cannot be taken for a
// failure.
void* allocOrExit(size_t bytes) { return checkedBlock(std::malloc(bytes == 0 ? 1 : bytes), bytes); }

void* zeroAllocOrExit(size_t bytes) {
    return checkedBlock(std::calloc(bytes == 0 ? 1 : bytes, 1), bytes);
}

bool checkRunArguments() {
    if (ruleRun.pTrans < 0) return reportArgument("pTrans", "must not be negative");
    if (ruleRun.nTrans < 0) return reportArgument("nTrans", "must not be negative");
    if (ruleRun.numItems < 1) return reportArgument("numItems", "must be at least 1");
    if (ruleRun.kValue < 1) return reportArgument("kValue", "must be at least 1");
    // Summed in 64 bits, so two large counts cannot overflow before the comparison.
    if (static_cast<int64_t>(ruleRun.pTrans) + ruleRun.nTrans > maxRows) {
        return reportArgument("pTrans + nTrans", "must be at most 32767");
    }
    // Rule group numbers and the store's capacity kValue * posCount + 1 are 32-bit.
    if (static_cast<int64_t>(ruleRun.kValue) * ruleRun.pTrans >= INT32_MAX) {
        return reportArgument("kValue", "kValue * pTrans must be below 2147483647");
    }
    return true;
}

bool runTopKMining() {
    if (!checkRunArguments()) return false;
    // Only pointers are set to null here, nothing is freed; this relies on releaseRunTables having
    // run at the end of the previous call.
    resetRunState();
    // Taken after the argument check, so the runtime starts with allocation and loading.
    Timestamp start = takeTimestamp();
    allocTopKLists();
    RowHeaderTable* header = newRowHeaderTable(ruleRun.totalRows);
    RowPrefixTree* tree = buildRowPrefixTree(header);
    bool done = tree != nullptr && openOutputFiles();
    if (done) {
        // With no positive entries there is nothing to search; the single rule is written instead.
        if (header->posEntryCount != 0) {
            searchRuleGroups(header, tree);
        } else {
            writeSingleRule(header);
        }
        // Taken before writeRuleGroups, so the printed runtime leaves out writing the rule groups.
        Timestamp end = takeTimestamp();
        writeRuleGroups();
        std::printf("Runtime: %.3f\n", secondsBetween(start, end));
        closeOutputFiles();
    }
    // Reached whether or not the run was done, so tables made before a failure are released as
    // well.
    freeRowPrefixTree(tree);
    freeRowHeaderTable(header);
    releaseRunTables();
    return done;
}

void allocTopKLists() {
    // Not zeroed: it is scratch, and a user such as earlierRowHoldsAll clears it before counting.
    ruleRun.rowTally = static_cast<int32_t*>(allocOrExit(sizeof(int32_t) * ruleRun.totalRows));
    // These two are sized by pTrans, while topkGroup is sized by posCount and made later; each is
    // freed with the same count it was made with.
    ruleRun.topkConf = allocRows<double>(ruleRun.pTrans, ruleRun.kValue);
    ruleRun.topkSupport = allocRows<int32_t>(ruleRun.pTrans, ruleRun.kValue);
}

void freeTopKLists() {
    freeTable(ruleRun.rowTally);
    freeRows(ruleRun.topkConf, ruleRun.pTrans);
    freeRows(ruleRun.topkSupport, ruleRun.pTrans);
}

void allocRuleGroupStore() {
    // Depends on posCount, so this may only be called once the rows are numbered.
    int32_t capacity = groupStoreCapacity();
    ruleRun.groupItems = allocRows<int32_t>(capacity, ruleRun.frequentItemCount);
    ruleRun.groupItemCount = static_cast<int32_t*>(zeroAllocOrExit(sizeof(int32_t) * capacity));
    ruleRun.groupRows = allocRows<uint8_t>(capacity, ruleRun.totalRows);
    ruleRun.groupCount = 0;
    // Rows start zeroed, so every slot refers to store entry 0 until it is filled.
    ruleRun.topkGroup = allocRows<int32_t>(ruleRun.posCount, ruleRun.kValue);
}

void freeRuleGroupStore() {
    // The writer releases the entries it wrote; a run that stopped before it leaves them here.
    int32_t capacity = groupStoreCapacity();
    // Uses the same capacity as the allocation, so kValue and posCount must not change between the
    // two calls.
    freeRows(ruleRun.groupItems, capacity);
    freeRows(ruleRun.groupRows, capacity);
    freeTable(ruleRun.groupItemCount);
    freeRows(ruleRun.topkGroup, ruleRun.posCount);
}

RowHeaderTable* newRowHeaderTable(int32_t capacity) {
    auto* table = static_cast<RowHeaderTable*>(allocOrExit(sizeof(RowHeaderTable)));
    // The entry count is the capacity passed in, while positionOfRow always has totalRows entries,
    // each -1 at first.
    table->entryCount = capacity;
    table->entries =
        static_cast<RowHeaderEntry*>(zeroAllocOrExit(sizeof(RowHeaderEntry) * capacity));
    table->positionOfRow = static_cast<int32_t*>(allocOrExit(sizeof(int32_t) * ruleRun.totalRows));
    for (int32_t r = 0; r < ruleRun.totalRows; ++r) table->positionOfRow[r] = -1;
    table->posSupport = 0;
    table->negSupport = 0;
    table->posEntryCount = 0;
    return table;
}

void freeRowHeaderTable(RowHeaderTable* table) {
    if (table == nullptr) return;
    std::free(table->positionOfRow);
    std::free(table->entries);
    std::free(table);
}

// Every release sets its pointer to null, so a second call frees nothing again.
void releaseRunTables() {
    freeRuleGroupStore();
    freeTopKLists();
    freeTable(ruleRun.frequentIndex);
    freeTable(ruleRun.rowLineIndex);
    freeTable(ruleRun.setAsideRows);
}
