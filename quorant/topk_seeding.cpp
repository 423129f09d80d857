#include "quorant/topk_seeding.h"

namespace quorant {

namespace {

bool sameCounts(const ItemStatistics& stats, int32_t a, int32_t b) {
    return stats.itemPosSupport[a] == stats.itemPosSupport[b] &&
           stats.itemNegSupport[a] == stats.itemNegSupport[b];
}

// Puts the group into the first empty slot of row r, provided its last slot is still empty.
bool seedRow(TopKResults& results, int32_t r, double conf, int32_t support) {
    int32_t k = results.kValue;
    double* slotConf = results.topkConf[r];
    if (slotConf[k - 1] != 0.0) return false;
    int32_t s = 0;
    while (slotConf[s] != 0.0) ++s;
    slotConf[s] = conf;
    results.topkSupport[r][s] = support;
    results.topkGroup[r][s] = results.groupCount;
    return true;
}

// Offers the item to the positive rows of its list, which come first, in ascending row id.
bool seedItem(TopKResults& results, const int16_t* list, int32_t n, double conf, int32_t support,
              int32_t* filled, int32_t total) {
    bool used = false;
    for (int32_t i = 0; i < n && list[i] < results.posCount; ++i) {
        if (seedRow(results, list[i], conf, support)) {
            used = true;
            if (++*filled == total) break;
        }
    }
    return used;
}

// The group lists every positive row of the item, also those whose lists were full.
void storeSingleItemGroup(TopKResults& results, int32_t item, const int16_t* list, int32_t n) {
    int32_t g = results.groupCount++;
    results.groupItems[g][0] = item;
    results.groupItemCount[g] = 1;
    for (int32_t i = 0; i < n && list[i] < results.posCount; ++i) results.groupRows[g][list[i]] = 1;
}

}  // namespace

void seedTopKLists(TopKResults& results, const ItemStatistics& stats,
                   const TransposedTable& table) {
    int32_t filled = 0;
    int32_t total = results.kValue * results.posCount;
    for (int32_t t = 0; t < stats.frequentItemCount && filled < total; ++t) {
        int32_t v = stats.itemOrder[t];
        // Of a run of items with equal counts only the first is seeded.
        if (t > 0 && sameCounts(stats, stats.itemOrder[t - 1], v)) continue;
        int32_t f = stats.frequentIndex[v];
        const int16_t* list = table.rowList[f];
        int32_t n = table.rowListLength[f];
        double conf = itemConfidence(stats.itemPosSupport[v], stats.itemNegSupport[v]);
        if (seedItem(results, list, n, conf, stats.itemPosSupport[v], &filled, total)) {
            storeSingleItemGroup(results, v, list, n);
        }
    }
}

}  // namespace quorant
