#include "quorant/row_enumeration.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quorant/projected_table.h"
#include "quorant/topk_lists.h"

namespace quorant {

namespace {

// Tries the entries of a projected table with two or more entries, in position order.
void extendRowSet(SearchContext& search, RowHeaderTable* table, const int32_t* coveredIn,
                  LowestBar bar);

// The buffers of one level of the search, reused for every entry the level tries, and
// released when the level ends.
struct SearchLevel {
    SearchLevel(const LoadedRows& rows, int32_t capacity)
        : coveredRows(allocBlock<int32_t>(rows.totalRows)),
          child(newRowHeaderTable(capacity, rows.totalRows)) {}

    // rows of the current row set and the rows absorbed into it
    const Block<int32_t> coveredRows;
    RowHeaderTable child;  // projected table of the entry being tried
};

double confidence(int32_t pos, int32_t neg) {
    return static_cast<double>(pos) / static_cast<double>(pos + neg);
}

// The lowest of start and the bar confidences of the rows at positions from .. to - 1.
double lowestBarConf(const TopKResults& results, double start, const RowHeaderTable* table,
                     int32_t from, int32_t to) {
    double reach = start;
    for (int32_t p = from; p < to; ++p)
        reach = std::min(reach, barConfOf(results, table->entries[p].rowId));
    return reach;
}

// A group beats the record when it ranks before the lowest bar of the rows it covers.
bool admits(double conf, int32_t support, const LowestBar& bar) {
    if (conf != bar.barConf) return conf > bar.barConf;
    return support > bar.barSupport || (support == bar.barSupport && bar.barSingle == 1);
}

// Whether a group below this row set could still reach a confidence that beats the lowest
// bar among the positive rows the branch can cover.
bool boundLeavesRoom(const SearchContext& search, int32_t row, const RowHeaderTable* child,
                     int32_t maxPathPositives, const LowestBar& bar) {
    if (!isPositiveRow(*search.rows, row) || child->posEntryCount == 0) return false;
    double reach = lowestBarConf(*search.results, bar.barConf, child, 0, child->posEntryCount);
    int32_t l = child->posSupport;
    int32_t n = child->negSupport;
    return !barAboveBound(reach, confidence(l + maxPathPositives, n));
}

void descend(SearchContext& search, RowHeaderTable* child, int32_t* coveredRows,
             const LowestBar& bar) {
    if (child->entryCount >= 2) {
        extendRowSet(search, child, coveredRows, bar);
    } else if (child->entryCount == 1) {
        extendLastRow(search, child, coveredRows, bar);
    }
}

// Projects the entry at position into the level's child table and judges its row set.
void projectAndJudge(SearchContext& search, int32_t position, RowHeaderTable* table,
                     SearchLevel& level, LowestBar* bar) {
    RowHeaderTable* child = &level.child;
    initProjectedTable(*search.rows, position, table, child);
    int32_t h = projectTable(search, position, table, child, level.coveredRows.get(), bar);
    tryCandidate(search, position, table, child, h, level.coveredRows.get(), bar);
}

// Read before every entry a level tries: a stopped search unwinds level by level, and the
// run then discards what it found.
bool searchCancelled(const SearchContext& search) {
    return search.monitor != nullptr &&
           search.monitor->cancelFlag().load(std::memory_order_relaxed);
}

bool reachedThroughEarlierRow(SearchContext& search, const RowHeaderEntry& entry,
                              const int32_t* coveredRows) {
    // The entry's items stay marked for its projection, which follows this test.
    markChainItems(search, entry.nodeChain);
    return earlierRowHoldsAll(search, entry.nodeChain, entry.itemCount, coveredRows);
}

// Before each entry but the first, the record is rebuilt from the covered positive rows,
// since the previous entry's absorbed rows and stored group no longer apply.
void refreshRecord(const TopKResults& results, const int32_t* coveredIn, LowestBar* bar) {
    bar->barConf = 1.0;
    bar->barSupport = results.posCount;
    for (int32_t j = 0; j < results.posCount; ++j) {
        if (coveredIn[j] != 1) continue;
        if (barLowerThanRecord(results, j, *bar)) {
            *bar = rowBar(results, j);
        } else if (barEqualsRecord(results, j, *bar)) {
            bar->barSingle = barSingleOf(results, j);
        }
    }
}

// The confidence bounds applied before an entry is projected; reach keeps the lowest bar
// of the latest positive entry for the negative entries after it.
bool entryWorthTrying(const SearchContext& search, const RowHeaderTable* table, int32_t m,
                      LowestBar* bar, double* reach) {
    int32_t row = table->entries[m].rowId;
    if (isPositiveRow(*search.rows, row)) {
        foldRowBar(*search.results, row, bar);
        *reach = lowestBarConf(*search.results, bar->barConf, table, m + 1, table->posEntryCount);
    } else if (barAboveBound(bar->barConf, confidence(table->posSupport, table->negSupport + 1))) {
        return false;
    }
    int32_t most = table->posSupport + std::max(0, table->posEntryCount - m);
    return !barAboveBound(*reach, confidence(most, table->negSupport));
}

void reportProgress(const TopKResults& results, miners::CallMonitor* progress) {
    progress->setFound(results.groupCount);
    progress->finishUnit();
}

}  // namespace

void tryCandidate(SearchContext& search, int32_t position, const RowHeaderTable* table,
                  RowHeaderTable* child, int32_t maxPathPositives, int32_t* coveredRows,
                  LowestBar* bar) {
    int32_t l = child->posSupport;
    double conf = confidence(l, child->negSupport);
    bool deeper;
    if (l >= search.minSupport) {
        if (admits(conf, l, *bar)) {
            *bar = LowestBar{conf, l, 0};
            storeRuleGroup(search, position, table, coveredRows, conf, l, bar);
            deeper = true;
        } else {
            // An equal group cannot enter, but a superset of rows can still add support.
            deeper = conf == bar->barConf || boundLeavesRoom(search, table->entries[position].rowId,
                                                             child, maxPathPositives, *bar);
        }
    } else {
        deeper =
            l + maxPathPositives >= search.minSupport &&
            boundLeavesRoom(search, table->entries[position].rowId, child, maxPathPositives, *bar);
    }
    if (deeper) descend(search, child, coveredRows, *bar);
}

void searchRuleGroups(SearchContext& search, RowHeaderTable* header) {
    SearchLevel level(*search.rows, header->entryCount);
    // A row set starting at position i reaches at most posSupport + posEntryCount - i
    // positive rows.
    int32_t last = std::min(header->posEntryCount - 1,
                            header->posSupport + header->posEntryCount - search.minSupport);
    // The positive rows the search starts from are the units of a run's progress.
    miners::CallMonitor* progress = search.monitor;
    if (progress != nullptr) progress->setTotal(std::max(last + 1, 0));
    for (int32_t i = 0; i <= last && !searchCancelled(search); ++i) {
        const RowHeaderEntry& entry = header->entries[i];
        std::memset(level.coveredRows.get(), 0, sizeof(int32_t) * search.rows->totalRows);
        level.coveredRows[entry.rowId] = 1;
        if (!reachedThroughEarlierRow(search, entry, level.coveredRows.get())) {
            std::fprintf(search.out, "%d, %d\n", i, entry.itemCount);
            LowestBar bar = rowBar(*search.results, entry.rowId);
            projectAndJudge(search, i, header, level, &bar);
        }
        pushDownRow(i, header);
        if (progress != nullptr) reportProgress(*search.results, progress);
    }
}

namespace {

void extendRowSet(SearchContext& search, RowHeaderTable* table, const int32_t* coveredIn,
                  LowestBar bar) {
    SearchLevel level(*search.rows, table->entryCount);
    int32_t limit = std::min(table->entryCount,
                             table->posSupport + table->posEntryCount - search.minSupport + 1);
    double reach = 0.0;
    for (int32_t m = 0; m < limit && !searchCancelled(search); ++m) {
        const RowHeaderEntry& entry = table->entries[m];
        if (m > 0) refreshRecord(*search.results, coveredIn, &bar);
        if (entryWorthTrying(search, table, m, &bar, &reach)) {
            std::memcpy(level.coveredRows.get(), coveredIn,
                        sizeof(int32_t) * search.rows->totalRows);
            level.coveredRows[entry.rowId] = 1;
            if (!reachedThroughEarlierRow(search, entry, level.coveredRows.get())) {
                projectAndJudge(search, m, table, level, &bar);
            }
        }
        if (m != limit - 1) pushDownRow(m, table);
    }
}

}  // namespace

void extendLastRow(SearchContext& search, RowHeaderTable* table, int32_t* coveredRows,
                   LowestBar bar) {
    const RowHeaderEntry& entry = table->entries[0];
    bool positive = isPositiveRow(*search.rows, entry.rowId);
    int32_t l = table->posSupport + (positive ? 1 : 0);
    int32_t n = table->negSupport + (positive ? 0 : 1);
    double conf = confidence(l, n);
    // The added row is covered by the group as well, so its bar is part of the record;
    // without it a group that beats only that row's bar would be lost for good.
    if (positive) foldRowBar(*search.results, entry.rowId, &bar);
    if (l < search.minSupport || !admits(conf, l, bar)) return;
    coveredRows[entry.rowId] = 1;
    if (reachedThroughEarlierRow(search, entry, coveredRows)) return;
    storeRuleGroup(search, 0, table, coveredRows, conf, l, &bar);
}

}  // namespace quorant
