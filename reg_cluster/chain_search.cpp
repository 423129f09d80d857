#include "reg_cluster/chain_search.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "reg_cluster/cluster_store.h"
#include "reg_cluster/matrix_reader.h"
#include "reg_cluster/run_context.h"

static const char searchMessage[] = "Error in mallocing";

// What one step of the search works with: its node and its scratch, allocated once and
// reused for every condition and window it tries.
struct SearchStep {
    const int32_t* pMembers;
    const int32_t* nMembers;
    int32_t n;       // chain length
    int16_t last;    // last condition of the chain, when n >= 1
    int32_t need;    // rises that must still follow the next condition
    int16_t* chain;  // copy of the chain; the child's condition goes to n + 1
    int32_t* childPMembers;
    int32_t* childNMembers;
    int32_t* canditemp;
    int32_t* reachtemp;
    int32_t* MemTemp;  // gene for a p-member, -1 - gene for an n-member
    float* RatioTemp;
};

static int32_t halfMinGene() { return clusterRun.MinGene / 2; }

static int32_t neededRises(int32_t n) { return n < clusterRun.MinC ? clusterRun.MinC - n - 1 : 0; }

static double valueOf(int32_t gene, int32_t condition) { return clusterRun.ETB[gene][condition]; }

static int32_t rankOf(int32_t gene, int32_t condition) {
    return clusterRun.TB[gene].rank[condition];
}

static int32_t condAt(int32_t gene, int32_t position) {
    return clusterRun.TB[gene].positions[position].cond;
}

template <typename T>
static T* allocScratch(size_t count) {
    return static_cast<T*>(allocOrExit(sizeof(T) * count, searchMessage, 1));
}

static void allocSearchStep(SearchStep* step, const int32_t* pMembers, const int32_t* nMembers,
                            const int16_t* chain) {
    int32_t np = pMembers[0];
    int32_t nn = nMembers[0];
    size_t counters = static_cast<size_t>(clusterRun.numConditions) + 2;
    step->pMembers = pMembers;
    step->nMembers = nMembers;
    step->n = chain[0];
    step->last = step->n >= 1 ? chain[step->n] : -1;
    step->need = neededRises(step->n);
    step->chain = allocScratch<int16_t>(step->n + 4);
    std::memcpy(step->chain, chain, sizeof(int16_t) * (step->n + 1));
    step->childPMembers = allocScratch<int32_t>(np + 3);
    step->childNMembers = allocScratch<int32_t>(nn + 3);
    step->canditemp =
        static_cast<int32_t*>(zeroAllocOrExit(sizeof(int32_t) * counters, searchMessage, 1));
    step->reachtemp =
        static_cast<int32_t*>(zeroAllocOrExit(sizeof(int32_t) * counters, searchMessage, 1));
    step->MemTemp = allocScratch<int32_t>(np + nn + 3);
    step->RatioTemp = allocScratch<float>(np + nn + 3);
}

static void releaseSearchStep(SearchStep* step) {
    std::free(step->chain);
    std::free(step->childPMembers);
    std::free(step->childNMembers);
    std::free(step->canditemp);
    std::free(step->reachtemp);
    std::free(step->MemTemp);
    std::free(step->RatioTemp);
}

// Every node below a two-condition chain measures its steps against that chain's first
// step, v(c2) - v(c1), which is positive for p-members and negative for n-members.
static void setBaseDifferences(const int32_t* pMembers, const int32_t* nMembers,
                               const int16_t* chain) {
    ClusterRunContext& run = clusterRun;
    if (chain[0] <= 1) {
        std::memset(run.BaseDif, 0, sizeof(float) * (static_cast<size_t>(run.numGenes) + 2));
        return;
    }
    if (chain[0] != 2) return;
    for (int32_t i = 1; i <= pMembers[0]; ++i) {
        int32_t g = pMembers[i];
        run.BaseDif[g] = static_cast<float>(valueOf(g, chain[2]) - valueOf(g, chain[1]));
        if (run.BaseDif[g] <= 0) std::printf("BaseDif pgene error\n");
    }
    for (int32_t i = 1; i <= nMembers[0]; ++i) {
        int32_t g = nMembers[i];
        run.BaseDif[g] = static_cast<float>(valueOf(g, chain[2]) - valueOf(g, chain[1]));
        if (run.BaseDif[g] >= 0) std::printf("BaseDif ngene error\n");
    }
}

// A p-member can take any position from the first significant rise above the last
// condition up to the highest one that still leaves room for `need` further rises.
static void countRisingMember(int32_t g, int32_t n, int16_t last, int32_t need, int32_t* canditemp,
                              int32_t* reachtemp) {
    int32_t numConditions = clusterRun.numConditions;
    int32_t first = n == 0 ? 0 : upStep(g, rankOf(g, last));
    if (first == -1) return;
    int32_t top = numConditions - 1;
    for (int32_t s = 0; s < need; ++s) {
        top = downStep(g, top);
        if (top < first) return;
    }
    for (int32_t p = first; p <= top; ++p) {
        ++canditemp[condAt(g, p)];
        ++reachtemp[condAt(g, p)];
    }
    for (int32_t p = top + 1; p < numConditions; ++p) ++reachtemp[condAt(g, p)];
}

// The mirror image for an n-member, which adds only to counters that at least half of
// MinGene members have reached already; p-members are counted first.
static void countFallingMember(int32_t g, int32_t n, int16_t last, int32_t need, int32_t* canditemp,
                               int32_t* reachtemp) {
    int32_t half = halfMinGene();
    int32_t first = n == 0 ? clusterRun.numConditions - 1 : downStep(g, rankOf(g, last));
    if (first == -1) return;
    int32_t bottom = 0;
    for (int32_t s = 0; s < need; ++s) {
        bottom = upStep(g, bottom);
        if (bottom == -1 || bottom > first) return;
    }
    for (int32_t p = first; p >= bottom; --p) {
        int32_t c = condAt(g, p);
        if (canditemp[c] >= half) ++canditemp[c];
        if (reachtemp[c] >= half) ++reachtemp[c];
    }
    for (int32_t p = bottom - 1; p >= 0; --p) {
        int32_t c = condAt(g, p);
        if (reachtemp[c] >= half) ++reachtemp[c];
    }
}

void countNextConditions(const int32_t* pMembers, const int32_t* nMembers, const int16_t* chain,
                         int32_t* canditemp, int32_t* reachtemp) {
    int32_t n = chain[0];
    int16_t last = n >= 1 ? chain[n] : -1;
    int32_t need = neededRises(n);
    for (int32_t i = 1; i <= pMembers[0]; ++i)
        countRisingMember(pMembers[i], n, last, need, canditemp, reachtemp);
    for (int32_t i = 1; i <= nMembers[0]; ++i)
        countFallingMember(nMembers[i], n, last, need, canditemp, reachtemp);
}

// Larger p-member side first; on a tie the first condition number must exceed the last,
// so that a chain and its reverse are not both reported.
static bool worthReporting(const int32_t* pMembers, const int32_t* nMembers, const int16_t* chain) {
    int32_t n = chain[0];
    int32_t np = pMembers[0];
    int32_t nn = nMembers[0];
    if (n < clusterRun.MinC || np + nn < clusterRun.MinGene) return false;
    return np > nn || (np == nn && n >= 1 && chain[1] > chain[n]);
}

// Can p-member g, after taking condition O, still rise `need` more times? The lowest usable
// position is always taken; slack counts the positions left above beyond the rises needed.
static bool upwardWalk(const SearchStep& step, int32_t g, int32_t O) {
    int32_t numConditions = clusterRun.numConditions;
    int32_t steps = step.need;
    int32_t at = upStep(g, rankOf(g, O));
    int32_t slack = at == -1 ? -steps : numConditions - at - steps;
    while (at >= 0 && steps > 0 && slack >= 0) {
        if (step.reachtemp[condAt(g, at)] == 0) {
            --slack;
            ++at;
        } else {
            --steps;
            int32_t next = upStep(g, at);
            if (next > at) slack += at - next + 1;
            at = next;
        }
        if (at >= numConditions) break;
    }
    return steps == 0;
}

// The mirror walk of an n-member; it only uses conditions that MinGene members can reach.
static bool downwardWalk(const SearchStep& step, int32_t g, int32_t O) {
    int32_t steps = step.need;
    int32_t at = downStep(g, rankOf(g, O));
    if (at == -1) return steps == 0;
    int32_t slack = at - steps + 1;
    while (steps > 0 && slack >= 0) {
        if (step.reachtemp[condAt(g, at)] < clusterRun.MinGene) {
            --slack;
            --at;
        } else {
            --steps;
            int32_t next = downStep(g, at);
            if (next < 0) break;
            slack += next - at + 1;
            at = next;
        }
        if (at < 0) break;
    }
    return steps == 0;
}

// The step from the last condition to O, relative to the chain's first step.
static float stepRatio(int32_t n, int32_t g, double change) {
    return n > 2 ? static_cast<float>(change / clusterRun.BaseDif[g]) : 0.0f;
}

static void appendCandidate(SearchStep* step, int32_t entry, float ratio) {
    int32_t at = ++step->MemTemp[0];
    step->MemTemp[at] = entry;
    step->RatioTemp[at] = ratio;
}

static void collectRisingCandidates(SearchStep* step, int32_t O) {
    const ClusterRunContext& run = clusterRun;
    int32_t n = step->n;
    for (int32_t i = 1; i <= step->pMembers[0]; ++i) {
        int32_t g = step->pMembers[i];
        double change = n == 0 ? 0.0 : valueOf(g, O) - valueOf(g, step->last);
        if (n > 0 && !(change >= static_cast<double>(run.regthreshold) * run.geneRange[g]))
            continue;
        if (run.numConditions - rankOf(g, O) < run.MinC - n) continue;
        if (!upwardWalk(*step, g, O)) continue;
        appendCandidate(step, g, stepRatio(n, g, change));
    }
}

static void collectFallingCandidates(SearchStep* step, int32_t O) {
    const ClusterRunContext& run = clusterRun;
    int32_t n = step->n;
    for (int32_t i = 1; i <= step->nMembers[0]; ++i) {
        int32_t g = step->nMembers[i];
        double change = n == 0 ? 0.0 : valueOf(g, O) - valueOf(g, step->last);
        if (n > 0 && !(change <= -(static_cast<double>(run.geneRange[g]) * run.regthreshold)))
            continue;
        if (rankOf(g, O) + 1 < run.MinC - n) continue;
        if (!downwardWalk(*step, g, O)) continue;
        appendCandidate(step, -1 - g, stepRatio(n, g, change));
    }
}

// Stable insertion sort by ascending ratio: equal ratios keep p-members first, each side
// in list order.
static void orderByRatio(int32_t* MemTemp, float* RatioTemp) {
    int32_t count = MemTemp[0];
    for (int32_t i = 2; i <= count; ++i) {
        int32_t entry = MemTemp[i];
        float ratio = RatioTemp[i];
        int32_t j = i;
        for (; j > 1 && RatioTemp[j - 1] > ratio; --j) {
            MemTemp[j] = MemTemp[j - 1];
            RatioTemp[j] = RatioTemp[j - 1];
        }
        MemTemp[j] = entry;
        RatioTemp[j] = ratio;
    }
}

// A spread that is not a number (infinite ratios) counts as wider than epsilon, so that
// the window loop always moves on.
static bool withinEpsilon(const float* ratios, int32_t lo, int32_t hi) {
    return static_cast<double>(ratios[hi]) - ratios[lo] <= static_cast<double>(clusterRun.epsilon);
}

bool nextWindow(const float* ratios, int32_t count, int32_t* lo, int32_t* hi) {
    int32_t MinGene = clusterRun.MinGene;
    while (*hi <= count) {
        if (withinEpsilon(ratios, *lo, *hi)) {
            while (*hi < count && withinEpsilon(ratios, *lo, *hi + 1)) ++*hi;
            return true;
        }
        while (*lo <= *hi - MinGene && !withinEpsilon(ratios, *lo, *hi)) ++*lo;
        if (!withinEpsilon(ratios, *lo, *hi)) {
            ++*lo;
            ++*hi;
        }
    }
    return false;
}

static void fillChildMembers(SearchStep* step, int32_t lo, int32_t hi) {
    step->childPMembers[0] = 0;
    step->childNMembers[0] = 0;
    for (int32_t i = lo; i <= hi; ++i) {
        int32_t entry = step->MemTemp[i];
        if (entry >= 0)
            step->childPMembers[++step->childPMembers[0]] = entry;
        else
            step->childNMembers[++step->childNMembers[0]] = -1 - entry;
    }
}

// Calls the search once per coherent window of O's candidates. Answers false once the
// store is full, which ends the whole search.
static bool extendWithCondition(SearchStep* step, int32_t O) {
    const ClusterRunContext& run = clusterRun;
    int32_t half = halfMinGene();
    step->chain[0] = static_cast<int16_t>(step->n + 1);
    step->chain[step->n + 1] = static_cast<int16_t>(O);
    step->MemTemp[0] = 0;
    collectRisingCandidates(step, O);
    if (step->MemTemp[0] < half) return true;
    collectFallingCandidates(step, O);
    orderByRatio(step->MemTemp, step->RatioTemp);
    int32_t count = step->MemTemp[0];
    if (count < run.MinGene) return true;
    int32_t lo = 1;
    int32_t hi = run.MinGene;
    while (nextWindow(step->RatioTemp, count, &lo, &hi)) {
        fillChildMembers(step, lo, hi);
        int32_t np = step->childPMembers[0];
        if (np + step->childNMembers[0] >= run.MinGene && np >= half) {
            extendChain(step->childPMembers, step->childNMembers, step->chain);
            if (clusterStoreFull()) return false;
        }
        ++lo;
        ++hi;
    }
    return true;
}

void extendChain(const int32_t* pMembers, const int32_t* nMembers, const int16_t* chain) {
    SearchStep step;
    allocSearchStep(&step, pMembers, nMembers, chain);
    setBaseDifferences(pMembers, nMembers, chain);
    countNextConditions(pMembers, nMembers, chain, step.canditemp, step.reachtemp);
    // A stored node is extended; a duplicate has been extended already, and a full store
    // ends the search.
    bool extend = !worthReporting(pMembers, nMembers, chain) ||
                  offerCluster(chain, pMembers, nMembers) == OfferAnswer::stored;
    for (int32_t O = 0; extend && O < clusterRun.numConditions; ++O)
        if (step.canditemp[O] >= clusterRun.MinGene) extend = extendWithCondition(&step, O);
    releaseSearchStep(&step);
}
