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

void writeRuleTail(const RunContext& run, FILE* out, double conf, int32_t support) {
    std::fprintf(out, ": %d %f %d\n", run.args.classlabel, conf, support);
}

// A group is written with the values of the first filled slot that refers to it, by row and
// then slot; a group that only empty slots refer to keeps 0.0 and 0.
void collectGroupValues(const RunContext& run, double* groupConf, int32_t* groupSupport) {
    for (int32_t r = 0; r < run.posCount; ++r) {
        for (int32_t s = 0; s < run.args.kValue; ++s) {
            int32_t g = run.topkGroup[r][s];
            if (groupSupport[g] != 0) continue;
            groupSupport[g] = run.topkSupport[r][s];
            groupConf[g] = run.topkConf[r][s];
        }
    }
}

// One line per slot position: the groups standing there, most frequent first. Equal tallies
// come out in the reverse of the order sortIndexByKey leaves them in.
void writeSlotLine(const RunContext& run, int32_t s, int32_t* slotTally, int32_t* slotGroups) {
    for (int32_t r = 0; r < run.posCount; ++r) ++slotTally[run.topkGroup[r][s]];
    int32_t m = 0;
    for (int32_t g = 0; g < run.groupCount; ++g) {
        if (slotTally[g] > 0) slotGroups[m++] = g;
    }
    common::sortIndexByKey(slotGroups, m, slotTally);
    for (int32_t i = m - 1; i >= 0; --i) writeSpaced(run.statusOut, slotGroups[i]);
    std::fputs("\n", run.statusOut);
    std::memset(slotTally, 0, sizeof(int32_t) * run.groupCount);
}

void writeStatusBlock(const RunContext& run) {
    std::fprintf(run.statusOut, "%d\n", run.groupCount);
    common::Block<int32_t> slotTally = common::zeroAllocBlock<int32_t>(run.groupCount);
    common::Block<int32_t> slotGroups = common::zeroAllocBlock<int32_t>(run.groupCount);
    for (int32_t s = 0; s < run.args.kValue; ++s)
        writeSlotLine(run, s, slotTally.get(), slotGroups.get());
}

// Line A: the antecedent, class, confidence and support. Line B: the group's own rows by
// ascending row id, then every set-aside row, all as data row indexes.
void writeRuleGroupLines(const RunContext& run, int32_t g, double conf, int32_t support) {
    FILE* out = run.ruleOut;
    for (int32_t i = 0; i < run.groupItemCount[g]; ++i) writeSpaced(out, run.groupItems[g][i]);
    writeRuleTail(run, out, conf, support);
    const uint8_t* rows = run.groupRows[g];
    for (int32_t id = 0; id < run.totalRows; ++id) {
        if (rows[id] != 0) writeSpaced(out, run.rowLineIndex[id]);
    }
    for (int32_t i = 0; i < run.setAsideCount; ++i) writeSpaced(out, run.setAsideRows[i]);
    std::fputs("\n", out);
}

}  // namespace

void writeRuleGroups(RunContext& run) {
    compactRuleGroupStore(run);
    int32_t groupCount = run.groupCount;
    common::Block<double> groupConf = common::zeroAllocBlock<double>(groupCount);
    common::Block<int32_t> groupSupport = common::zeroAllocBlock<int32_t>(groupCount);
    collectGroupValues(run, groupConf.get(), groupSupport.get());
    writeStatusBlock(run);
    for (int32_t g = 0; g < groupCount; ++g)
        writeRuleGroupLines(run, g, groupConf[g], groupSupport[g]);
}

void writeSingleRule(const RunContext& run, const RowHeaderTable* header) {
    FILE* out = run.ruleOut;
    for (int32_t i = 0; i < run.args.numItems; ++i) {
        if (run.frequentIndex[i] != -1) writeSpaced(out, i);
    }
    // Without any set-aside row the share is 0/0; it is written as 0 rather than as the
    // platform's text for not-a-number.
    int32_t held = header->posSupport + header->negSupport;
    double conf = held == 0 ? 0.0 : static_cast<double>(header->posSupport) / held;
    writeRuleTail(run, out, conf, header->posSupport);
}

}  // namespace quorant
