#include "quorant/rule_writer.h"

#include <cstdlib>
#include <cstring>

#include "common/partition_order.h"
#include "quorant/memory.h"
#include "quorant/topk_lists.h"

namespace quorant {

namespace {

// Items, row indexes and group numbers are each followed by one space.
void writeSpaced(FILE* out, int32_t value) { std::fprintf(out, "%i ", value); }

void writeRuleTail(const ResultFiles& files, double conf, int32_t support) {
    std::fprintf(files.rules, ": %d %f %d\n", files.classlabel, conf, support);
}

// A group is written with the values of the first filled slot that refers to it, by row and
// then slot; a group that only empty slots refer to keeps 0.0 and 0.
void collectGroupValues(const TopKResults& results, double* groupConf, int32_t* groupSupport) {
    for (int32_t r = 0; r < results.posCount; ++r) {
        for (int32_t s = 0; s < results.kValue; ++s) {
            int32_t g = results.topkGroup[r][s];
            if (groupSupport[g] != 0) continue;
            groupSupport[g] = results.topkSupport[r][s];
            groupConf[g] = results.topkConf[r][s];
        }
    }
}

// One line per slot position: the groups standing there, most frequent first. Equal tallies
// come out in the reverse of the order sortIndexByKey leaves them in.
void writeSlotLine(const TopKResults& results, FILE* status, int32_t s, int32_t* slotTally,
                   int32_t* slotGroups) {
    for (int32_t r = 0; r < results.posCount; ++r) ++slotTally[results.topkGroup[r][s]];
    int32_t m = 0;
    for (int32_t g = 0; g < results.groupCount; ++g) {
        if (slotTally[g] > 0) slotGroups[m++] = g;
    }
    common::sortIndexByKey(slotGroups, m, slotTally);
    for (int32_t i = m - 1; i >= 0; --i) writeSpaced(status, slotGroups[i]);
    std::fputs("\n", status);
    std::memset(slotTally, 0, sizeof(int32_t) * results.groupCount);
}

void writeStatusBlock(const TopKResults& results, FILE* status) {
    std::fprintf(status, "%d\n", results.groupCount);
    common::Block<int32_t> slotTally = common::zeroAllocBlock<int32_t>(results.groupCount);
    common::Block<int32_t> slotGroups = common::zeroAllocBlock<int32_t>(results.groupCount);
    for (int32_t s = 0; s < results.kValue; ++s)
        writeSlotLine(results, status, s, slotTally.get(), slotGroups.get());
}

// Line A: the antecedent, class, confidence and support. Line B: the group's own rows by
// ascending row id, then every set-aside row, all as data row indexes.
void writeRuleGroupLines(const TopKResults& results, const LoadedRows& rows,
                         const ResultFiles& files, int32_t g, double conf, int32_t support) {
    FILE* out = files.rules;
    for (int32_t i = 0; i < results.groupItemCount[g]; ++i)
        writeSpaced(out, results.groupItems[g][i]);
    writeRuleTail(files, conf, support);
    const uint8_t* groupRows = results.groupRows[g];
    for (int32_t id = 0; id < rows.totalRows; ++id) {
        if (groupRows[id] != 0) writeSpaced(out, rows.rowLineIndex[id]);
    }
    for (int32_t i = 0; i < rows.setAsideCount; ++i) writeSpaced(out, rows.setAsideRows[i]);
    std::fputs("\n", out);
}

}  // namespace

void writeRuleGroups(TopKResults& results, const LoadedRows& rows, const ResultFiles& files) {
    compactRuleGroupStore(results);
    int32_t groupCount = results.groupCount;
    common::Block<double> groupConf = common::zeroAllocBlock<double>(groupCount);
    common::Block<int32_t> groupSupport = common::zeroAllocBlock<int32_t>(groupCount);
    collectGroupValues(results, groupConf.get(), groupSupport.get());
    writeStatusBlock(results, files.status);
    for (int32_t g = 0; g < groupCount; ++g)
        writeRuleGroupLines(results, rows, files, g, groupConf[g], groupSupport[g]);
}

void writeSingleRule(const ItemStatistics& stats, const RowHeaderTable* header,
                     const ResultFiles& files) {
    for (int32_t f = 0; f < stats.frequentItemCount; ++f)
        writeSpaced(files.rules, stats.frequentItems[f]);
    // Without any set-aside row the share is 0/0; it is written as 0 rather than as the
    // platform's text for not-a-number.
    int32_t held = header->posSupport + header->negSupport;
    double conf = held == 0 ? 0.0 : static_cast<double>(header->posSupport) / held;
    writeRuleTail(files, conf, header->posSupport);
}

}  // namespace quorant
