// Process-wide state of one rule group mining run, the JNI entry and the run itself.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// A node of the row prefix tree: one row of the transposed table's row-id lists.
struct RowTreeNode {
    int16_t rowId;
    int16_t itemCount;          // entries of items in use; equals count once loading is done
    int32_t count;              // items whose row list begins with the path down to this node
    RowTreeNode* parent;
    RowTreeNode* nextSibling;   // siblings stand in ascending position of their rows
    RowTreeNode* firstChild;
    RowTreeNode* nodeLink;      // next node of a header entry's chain
    int32_t* items;             // item values passing through this node, ascending
};

struct RowHeaderEntry {
    int32_t rowId;
    int32_t itemCount;
    RowTreeNode* nodeChain;
};

struct RowHeaderTable {
    int32_t entryCount;
    RowHeaderEntry* entries;
    int32_t* positionOfRow;     // totalRows entries, -1 for rows not in the table
    int32_t posSupport;         // positive rows holding the whole item set without being entries
    int32_t negSupport;
    int32_t posEntryCount;      // positive entries; they come first
};

struct RowPrefixTree {
    int32_t rootCount;
    RowHeaderTable* header;     // not owned
    RowTreeNode** roots;        // indexed by position in header
};

// The lowest bar among the rows a rule group covers.
struct LowestBar {
    double barConf;
    int32_t barSupport;
    int32_t barSingle;
};

struct RuleRunContext {
    // Parameters of the call.
    const char* datafile;
    int32_t classlabel;
    int32_t support;
    int32_t pTrans;
    int32_t nTrans;
    int32_t numItems;
    int32_t kValue;
    const char* ruleFile;

    // Counts.
    int32_t totalRows;
    int32_t frequentItemCount;
    int32_t posCount;
    int32_t negCount;
    int32_t setAsideCount;
    int32_t groupCount;
    int32_t maxPathPositives;

    // Per-item and per-row tables.
    int32_t* frequentIndex;     // numItems entries
    int32_t* rowLineIndex;      // totalRows entries
    int32_t* setAsideRows;      // totalRows entries, setAsideCount in use
    int32_t* rowTally;          // totalRows entries of scratch

    // Top-k lists: slot s of positive row r is entry s of each row array.
    double** topkConf;          // pTrans rows of kValue
    int32_t** topkSupport;      // pTrans rows of kValue
    int32_t** topkGroup;        // posCount rows of kValue

    // Rule group store, capacity kValue * posCount + 1.
    int32_t** groupItems;       // frequentItemCount items per entry
    int32_t* groupItemCount;
    uint8_t** groupRows;        // totalRows bytes per entry

    FILE* statusOut;
    FILE* ruleOut;
};

constexpr int32_t lineBufferSize = 200000;
constexpr int32_t minRuleItems = 2;

extern RuleRunContext ruleRun;

extern "C" JNIEXPORT void JNICALL Java_classifiers_RCBTClassifier_constructTopKRules(
    JNIEnv* env, jobject self, jstring datafile, jint classlabel, jint support, jint pTrans,
    jint nTrans, jint numItems, jint kValue, jstring ruleFile);

// The call behind the JNI entry: converts the path strings, prints the parameters and runs.
// Answers false when it rejected the call or its input (after printing why). Only one call
// runs at a time in a process; one that starts while another runs is refused.
bool constructTopKRulesCall(JNIEnv* env, jstring datafile, jint classlabel, jint support,
                            jint pTrans, jint nTrans, jint numItems, jint kValue,
                            jstring ruleFile);
extern std::atomic<bool> ruleCallRunning;

// Prints an "Error: ..." line and keeps it as the reason the running call was rejected.
void printRuleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The error line that rejected the last call, or an empty text when that call ran.
const char* lastRuleCallError();
// Answers the same to a host: null when the last call ran, its error line otherwise.
extern "C" JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_ruleGroupsError(JNIEnv* env,
                                                                             jclass type);

// One run over the parameters in ruleRun; answers false when the input was rejected.
bool runTopKMining();

// Allocation that ends the process with the subsystem's message when memory runs out.
void* allocOrExit(size_t bytes);
void* zeroAllocOrExit(size_t bytes);

void allocTopKLists();
void freeTopKLists();
// The rule group store at its full capacity and the group slots of the top-k lists; both
// need posCount, so the loader creates them once the rows are numbered. Entries that are
// never written read as no items, item count 0 and no rows.
void allocRuleGroupStore();
void freeRuleGroupStore();
RowHeaderTable* newRowHeaderTable(int32_t capacity);
void freeRowHeaderTable(RowHeaderTable* table);
void freeRowPrefixTree(RowPrefixTree* tree);
void freeRowSubtree(RowTreeNode* node);

// Checks the arguments of a call against what the run can handle; prints one "Error: ..."
// line and answers false for the first one that breaks the contract.
bool checkRunArguments();

// Releases every table of the run context that is still held and forgets it, so that a
// call that stops early leaves nothing behind either.
void releaseRunTables();

// Capacity of the rule group store.
inline int32_t groupStoreCapacity() { return ruleRun.kValue * ruleRun.posCount + 1; }
