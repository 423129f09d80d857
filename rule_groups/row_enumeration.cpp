#include "rule_groups/row_enumeration.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rule_groups/projected_table.h"
#include "rule_groups/topk_lists.h"

// The buffers of one level of the search, reused for every entry the level tries.
struct SearchLevel {
    int32_t* coveredRows;       // rows of the current row set and the rows absorbed into it
    RowHeaderTable* child;      // projected table of the entry being tried
};

static SearchLevel openLevel(int32_t capacity) {
    auto* covered = static_cast<int32_t*>(allocOrExit(sizeof(int32_t) * ruleRun.totalRows));
    return SearchLevel{covered, newRowHeaderTable(capacity)};
}

static void closeLevel(SearchLevel level) {
    freeRowHeaderTable(level.child);
    std::free(level.coveredRows);
}

static double confidence(int32_t pos, int32_t neg) {
    return static_cast<double>(pos) / static_cast<double>(pos + neg);
}

// The lowest of start and the bar confidences of the rows at positions from .. to - 1.
static double lowestBarConf(double start, const RowHeaderTable* table, int32_t from, int32_t to) {
    double reach = start;
    for (int32_t p = from; p < to; ++p) reach = std::min(reach, barConfOf(table->entries[p].rowId));
    return reach;
}

// A group beats the record when it ranks before the lowest bar of the rows it covers.
static bool admits(double conf, int32_t support, const LowestBar& bar) {
    if (conf != bar.barConf) return conf > bar.barConf;
    return support > bar.barSupport || (support == bar.barSupport && bar.barSingle == 1);
}

// Whether a group below this row set could still reach a confidence that beats the lowest
// bar among the positive rows the branch can cover.
static bool boundLeavesRoom(int32_t row, const RowHeaderTable* child, int32_t maxPathPositives,
                            const LowestBar& bar) {
    if (!isPositiveRow(row) || child->posEntryCount == 0) return false;
    double reach = lowestBarConf(bar.barConf, child, 0, child->posEntryCount);
    int32_t l = child->posSupport;
    int32_t n = child->negSupport;
    return !barAboveBound(reach, confidence(l + maxPathPositives, n));
}

static void descend(RowHeaderTable* child, int32_t* coveredRows, const LowestBar& bar) {
    if (child->entryCount >= 2) {
        extendRowSet(child, coveredRows, bar);
    } else if (child->entryCount == 1) {
        extendLastRow(child, coveredRows, bar);
    }
}

void tryCandidate(int32_t position, const RowHeaderTable* table, RowHeaderTable* child,
                  int32_t maxPathPositives, int32_t* coveredRows, LowestBar* bar) {
    int32_t l = child->posSupport;
    double conf = confidence(l, child->negSupport);
    bool deeper;
    if (l >= ruleRun.support) {
        if (admits(conf, l, *bar)) {
            *bar = LowestBar{conf, l, 0};
            storeRuleGroup(position, table, coveredRows, conf, l, bar);
            deeper = true;
        } else {
            // An equal group cannot enter, but a superset of rows can still add support.
            deeper = conf == bar->barConf ||
                     boundLeavesRoom(table->entries[position].rowId, child, maxPathPositives, *bar);
        }
    } else {
        deeper = l + maxPathPositives >= ruleRun.support &&
                 boundLeavesRoom(table->entries[position].rowId, child, maxPathPositives, *bar);
    }
    if (deeper) descend(child, coveredRows, *bar);
}

// Projects the entry at position into the level's child table and judges its row set.
static void projectAndJudge(int32_t position, RowHeaderTable* table, SearchLevel level,
                            LowestBar* bar) {
    initProjectedTable(position, table, level.child);
    int32_t h = projectTable(position, table, level.child, level.coveredRows, bar);
    tryCandidate(position, table, level.child, h, level.coveredRows, bar);
}

static bool reachedThroughEarlierRow(const RowHeaderEntry& entry, const int32_t* coveredRows) {
    return earlierRowHoldsAll(entry.nodeChain, entry.itemCount, coveredRows);
}

void searchRuleGroups(RowHeaderTable* header, RowPrefixTree*) {
    SearchLevel level = openLevel(header->entryCount);
    // A row set starting at position i reaches at most posSupport + posEntryCount - i
    // positive rows.
    int32_t last = std::min(header->posEntryCount - 1,
                            header->posSupport + header->posEntryCount - ruleRun.support);
    for (int32_t i = 0; i <= last; ++i) {
        const RowHeaderEntry& entry = header->entries[i];
        std::memset(level.coveredRows, 0, sizeof(int32_t) * ruleRun.totalRows);
        level.coveredRows[entry.rowId] = 1;
        if (!reachedThroughEarlierRow(entry, level.coveredRows)) {
            std::printf("%d, %d\n", i, entry.itemCount);
            LowestBar bar = rowBar(entry.rowId);
            projectAndJudge(i, header, level, &bar);
        }
        pushDownRow(i, header);
    }
    closeLevel(level);
}

// Before each entry but the first, the record is rebuilt from the covered positive rows,
// since the previous entry's absorbed rows and stored group no longer apply.
static void refreshRecord(const int32_t* coveredIn, LowestBar* bar) {
    bar->barConf = 1.0;
    bar->barSupport = ruleRun.posCount;
    for (int32_t j = 0; j < ruleRun.posCount; ++j) {
        if (coveredIn[j] != 1) continue;
        if (barLowerThanRecord(j, *bar)) {
            *bar = rowBar(j);
        } else if (barEqualsRecord(j, *bar)) {
            bar->barSingle = barSingleOf(j);
        }
    }
}

// The confidence bounds applied before an entry is projected; reach keeps the lowest bar
// of the latest positive entry for the negative entries after it.
static bool entryWorthTrying(const RowHeaderTable* table, int32_t m, LowestBar* bar, double* reach) {
    int32_t row = table->entries[m].rowId;
    if (isPositiveRow(row)) {
        foldRowBar(row, bar);
        *reach = lowestBarConf(bar->barConf, table, m + 1, table->posEntryCount);
    } else if (barAboveBound(bar->barConf, confidence(table->posSupport, table->negSupport + 1))) {
        return false;
    }
    int32_t most = table->posSupport + std::max(0, table->posEntryCount - m);
    return !barAboveBound(*reach, confidence(most, table->negSupport));
}

void extendRowSet(RowHeaderTable* table, const int32_t* coveredIn, LowestBar bar) {
    SearchLevel level = openLevel(table->entryCount);
    int32_t limit = std::min(table->entryCount,
                             table->posSupport + table->posEntryCount - ruleRun.support + 1);
    double reach = 0.0;
    for (int32_t m = 0; m < limit; ++m) {
        const RowHeaderEntry& entry = table->entries[m];
        if (m > 0) refreshRecord(coveredIn, &bar);
        if (entryWorthTrying(table, m, &bar, &reach)) {
            std::memcpy(level.coveredRows, coveredIn, sizeof(int32_t) * ruleRun.totalRows);
            level.coveredRows[entry.rowId] = 1;
            if (!reachedThroughEarlierRow(entry, level.coveredRows)) {
                projectAndJudge(m, table, level, &bar);
            }
        }
        if (m != limit - 1) pushDownRow(m, table);
    }
    closeLevel(level);
}

void extendLastRow(RowHeaderTable* table, int32_t* coveredRows, LowestBar bar) {
    const RowHeaderEntry& entry = table->entries[0];
    bool positive = isPositiveRow(entry.rowId);
    int32_t l = table->posSupport + (positive ? 1 : 0);
    int32_t n = table->negSupport + (positive ? 0 : 1);
    double conf = confidence(l, n);
    // The added row is covered by the group as well, so its bar is part of the record;
    // without it a group that beats only that row's bar would be lost for good.
    if (positive) foldRowBar(entry.rowId, &bar);
    if (l < ruleRun.support || !admits(conf, l, bar)) return;
    coveredRows[entry.rowId] = 1;
    if (reachedThroughEarlierRow(entry, coveredRows)) return;
    storeRuleGroup(0, table, coveredRows, conf, l, &bar);
}
