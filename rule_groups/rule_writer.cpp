#include "rule_groups/rule_writer.h"

#include <cstdlib>
#include <cstring>

#include "rule_groups/row_prefix_tree.h"

namespace {

int32_t* zeroInts(int32_t n) {
    return static_cast<int32_t*>(zeroAllocOrExit(sizeof(int32_t) * n));
}

// Items, row indexes and group numbers are each followed by one space.
void writeSpaced(FILE* out, int32_t value) { std::fprintf(out, "%i ", value); }

void writeRuleTail(FILE* out, double conf, int32_t support) {
    std::fprintf(out, ": %d %f %d\n", ruleRun.classlabel, conf, support);
}

void releaseGroupEntry(int32_t e) {
    std::free(ruleRun.groupItems[e]);
    std::free(ruleRun.groupRows[e]);
    ruleRun.groupItems[e] = nullptr;
    ruleRun.groupRows[e] = nullptr;
}

// A never-filled slot refers to entry 0, so entry 0 is referenced whenever a list is short.
void markReferencedGroups(int32_t* isReferenced) {
    for (int32_t r = 0; r < ruleRun.posCount; ++r) {
        for (int32_t s = 0; s < ruleRun.kValue; ++s) isReferenced[ruleRun.topkGroup[r][s]] = 1;
    }
}

// Moves the referenced entries down in their stored order and releases all others, the
// entries never used included.
void reduceRuleGroupStore(const int32_t* isReferenced, int32_t* newIndex) {
    int32_t capacity = groupStoreCapacity();
    int32_t n = 0;
    for (int32_t e = 0; e < capacity; ++e) {
        if (isReferenced[e] != 1) {
            releaseGroupEntry(e);
            continue;
        }
        if (n != e) {
            ruleRun.groupItems[n] = ruleRun.groupItems[e];
            ruleRun.groupItemCount[n] = ruleRun.groupItemCount[e];
            ruleRun.groupRows[n] = ruleRun.groupRows[e];
            ruleRun.groupItems[e] = nullptr;
            ruleRun.groupRows[e] = nullptr;
        }
        newIndex[e] = n++;
    }
    ruleRun.groupCount = n;
}

void renumberSlots(const int32_t* newIndex) {
    for (int32_t r = 0; r < ruleRun.posCount; ++r) {
        int32_t* groups = ruleRun.topkGroup[r];
        for (int32_t s = 0; s < ruleRun.kValue; ++s) groups[s] = newIndex[groups[s]];
    }
}

// A group is written with the values of the first filled slot that refers to it, by row and
// then slot; a group that only empty slots refer to keeps 0.0 and 0.
void collectGroupValues(double* groupConf, int32_t* groupSupport) {
    for (int32_t r = 0; r < ruleRun.posCount; ++r) {
        for (int32_t s = 0; s < ruleRun.kValue; ++s) {
            int32_t g = ruleRun.topkGroup[r][s];
            if (groupSupport[g] != 0) continue;
            groupSupport[g] = ruleRun.topkSupport[r][s];
            groupConf[g] = ruleRun.topkConf[r][s];
        }
    }
}

// One line per slot position: the groups standing there, most frequent first. Equal tallies
// come out in the reverse of the order sortIndexByKey leaves them in.
void writeSlotLine(int32_t s, int32_t* slotTally, int32_t* slotGroups) {
    for (int32_t r = 0; r < ruleRun.posCount; ++r) ++slotTally[ruleRun.topkGroup[r][s]];
    int32_t m = 0;
    for (int32_t g = 0; g < ruleRun.groupCount; ++g) {
        if (slotTally[g] > 0) slotGroups[m++] = g;
    }
    sortIndexByKey(slotGroups, m, slotTally);
    for (int32_t i = m - 1; i >= 0; --i) writeSpaced(ruleRun.statusOut, slotGroups[i]);
    std::fputs("\n", ruleRun.statusOut);
    std::memset(slotTally, 0, sizeof(int32_t) * ruleRun.groupCount);
}

void writeStatusBlock() {
    std::fprintf(ruleRun.statusOut, "%d\n", ruleRun.groupCount);
    int32_t* slotTally = zeroInts(ruleRun.groupCount);
    int32_t* slotGroups = zeroInts(ruleRun.groupCount);
    for (int32_t s = 0; s < ruleRun.kValue; ++s) writeSlotLine(s, slotTally, slotGroups);
    std::free(slotTally);
    std::free(slotGroups);
}

// Line A: the antecedent, class, confidence and support. Line B: the group's own rows by
// ascending row id, then every set-aside row, all as data row indexes.
void writeRuleGroupLines(int32_t g, double conf, int32_t support) {
    FILE* out = ruleRun.ruleOut;
    for (int32_t i = 0; i < ruleRun.groupItemCount[g]; ++i) writeSpaced(out, ruleRun.groupItems[g][i]);
    writeRuleTail(out, conf, support);
    const uint8_t* rows = ruleRun.groupRows[g];
    for (int32_t id = 0; id < ruleRun.totalRows; ++id) {
        if (rows[id] != 0) writeSpaced(out, ruleRun.rowLineIndex[id]);
    }
    for (int32_t i = 0; i < ruleRun.setAsideCount; ++i) writeSpaced(out, ruleRun.setAsideRows[i]);
    std::fputs("\n", out);
}

}  // namespace

void writeRuleGroups() {
    int32_t capacity = groupStoreCapacity();
    int32_t* isReferenced = zeroInts(capacity);
    int32_t* newIndex = zeroInts(capacity);
    markReferencedGroups(isReferenced);
    reduceRuleGroupStore(isReferenced, newIndex);
    renumberSlots(newIndex);
    int32_t groupCount = ruleRun.groupCount;
    auto* groupConf = static_cast<double*>(zeroAllocOrExit(sizeof(double) * groupCount));
    int32_t* groupSupport = zeroInts(groupCount);
    collectGroupValues(groupConf, groupSupport);
    writeStatusBlock();
    for (int32_t g = 0; g < groupCount; ++g) writeRuleGroupLines(g, groupConf[g], groupSupport[g]);
    for (int32_t g = 0; g < groupCount; ++g) releaseGroupEntry(g);
    std::free(isReferenced);
    std::free(newIndex);
    std::free(groupConf);
    std::free(groupSupport);
}

void writeSingleRule(const RowHeaderTable* header) {
    FILE* out = ruleRun.ruleOut;
    for (int32_t i = 0; i < ruleRun.numItems; ++i) {
        if (ruleRun.frequentIndex[i] != -1) writeSpaced(out, i);
    }
    // Without any set-aside row the share is 0/0; it is written as 0 rather than as the
    // platform's text for not-a-number.
    int32_t held = header->posSupport + header->negSupport;
    double conf = held == 0 ? 0.0 : static_cast<double>(header->posSupport) / held;
    writeRuleTail(out, conf, header->posSupport);
}
