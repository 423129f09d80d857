#include "belmise/chain_search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "belmise/cluster_store.h"
#include "belmise/matrix_reader.h"
#include "belmise/memory.h"

namespace belmise {

namespace {

constexpr common::OutOfMemory searchMessage{"Error in mallocing", 1};
constexpr common::OutOfMemory firstStepsMessage{"Mallocation Error in BaseDif.\n", 0};

// A step at chain length n works with its node and the scratch of level n. A level's
// tables are made when the search first reaches it and kept to the end of the search;
// the member tables grow with the largest node met at that level.
struct SearchStep {
    const int32_t* pMembers;
    const int32_t* nMembers;
    int32_t n;       // chain length
    int16_t last;    // last condition of the chain, when n >= 1
    int32_t need;    // rises that must still follow the next condition
    int16_t* chain;  // copy of the chain; the child's condition goes to n + 1
    int32_t* childPMembers;
    int32_t* childNMembers;
    int32_t* nextCounts;   // per condition, members that can take it next
    int32_t* reachCounts;  // per condition, members that can use it now or later
    int32_t* candidates;   // gene for a p-member, -1 - gene for an n-member; count first
    float* candidateRatios;
};

}  // namespace

struct SearchLevel {
    Block<int16_t> chain;        // n + 4 entries
    Block<int32_t> nextCounts;   // numConditions + 2 entries
    Block<int32_t> reachCounts;  // numConditions + 2 entries
    Block<int32_t> childPMembers;
    Block<int32_t> childNMembers;
    Block<int32_t> candidates;
    Block<float> candidateRatios;
    size_t pAllocated = 0, nAllocated = 0, candidatesAllocated = 0, ratiosAllocated = 0;
};

namespace {

// Searches every chain that extends the given node. Member lists hold their count in
// element 0, the chain its length; none of the three is changed or kept.
void extendChain(SearchContext& search, const int32_t* pMembers, const int32_t* nMembers,
                 const int16_t* chain);

int32_t halfMinGene(const SearchContext& search) { return search.args->MinGene / 2; }

// About how many of a node's members a task's measure samples: on all.matrix enough to
// deal the tasks nearly as well as the exact count, for a quarter more than the plan's walk.
constexpr int32_t taskSampleSize = 512;

int32_t neededRises(const SearchContext& search, int32_t n) {
    int32_t MinC = search.args->MinC;
    return n < MinC ? MinC - n - 1 : 0;
}

double valueOf(const SearchContext& search, int32_t gene, int32_t condition) {
    return search.matrix->values[gene][condition];
}

int32_t rankOf(const SearchContext& search, int32_t gene, int32_t condition) {
    return search.matrix->valueOrder[gene].rank[condition];
}

int32_t condAt(const SearchContext& search, int32_t gene, int32_t position) {
    return search.matrix->valueOrder[gene].positions[position].cond;
}

SearchLevel& levelFor(const SearchContext& search, int32_t n) {
    SearchLevel& level = search.levels[n];
    if (level.chain == nullptr) {
        size_t counters = static_cast<size_t>(search.matrix->numConditions) + 2;
        level.chain = allocBlock<int16_t>(n + 4, searchMessage);
        level.nextCounts = allocBlock<int32_t>(counters, searchMessage);
        level.reachCounts = allocBlock<int32_t>(counters, searchMessage);
    }
    return level;
}

// Binds the step to the scratch of its level, grown for the node's members.
void bindSearchStep(const SearchContext& search, SearchStep* step, const int32_t* pMembers,
                    const int32_t* nMembers, const int16_t* chain) {
    int32_t n = chain[0];
    size_t np = pMembers[0];
    size_t nn = nMembers[0];
    SearchLevel& level = levelFor(search, n);
    reserveBlock(level.childPMembers, &level.pAllocated, np + 3, searchMessage);
    reserveBlock(level.childNMembers, &level.nAllocated, nn + 3, searchMessage);
    reserveBlock(level.candidates, &level.candidatesAllocated, np + nn + 3, searchMessage);
    reserveBlock(level.candidateRatios, &level.ratiosAllocated, np + nn + 3, searchMessage);
    *step = SearchStep{pMembers,
                       nMembers,
                       n,
                       static_cast<int16_t>(n >= 1 ? chain[n] : -1),
                       neededRises(search, n),
                       level.chain.get(),
                       level.childPMembers.get(),
                       level.childNMembers.get(),
                       level.nextCounts.get(),
                       level.reachCounts.get(),
                       level.candidates.get(),
                       level.candidateRatios.get()};
}

void prepareSearchStep(const SearchContext& search, SearchStep* step, const int32_t* pMembers,
                       const int32_t* nMembers, const int16_t* chain) {
    bindSearchStep(search, step, pMembers, nMembers, chain);
    size_t counters = static_cast<size_t>(search.matrix->numConditions) + 2;
    std::memset(step->nextCounts, 0, sizeof(int32_t) * counters);
    std::memset(step->reachCounts, 0, sizeof(int32_t) * counters);
    std::memcpy(step->chain, chain, sizeof(int16_t) * (chain[0] + 1));
}

float firstStepOf(const SearchContext& search, int32_t g, const int16_t* chain) {
    return static_cast<float>(valueOf(search, g, chain[2]) - valueOf(search, g, chain[1]));
}

void printSearchLine(const SearchContext& search, const char* line) {
    if (search.writer != nullptr) std::fputs(line, search.writer->out);
}

// Every node below a two-condition chain measures its steps against that chain's first
// step, v(c2) - v(c1), which is positive for p-members and negative for n-members.
void setFirstSteps(SearchContext& search, const int32_t* pMembers, const int32_t* nMembers,
                   const int16_t* chain) {
    float* firstSteps = search.firstSteps.get();
    if (chain[0] <= 1) {
        std::memset(firstSteps, 0,
                    sizeof(float) * (static_cast<size_t>(search.matrix->numGenes) + 2));
        return;
    }
    if (chain[0] != 2) return;
    for (int32_t i = 1; i <= pMembers[0]; ++i) {
        int32_t g = pMembers[i];
        firstSteps[g] = firstStepOf(search, g, chain);
        if (firstSteps[g] <= 0) printSearchLine(search, "BaseDif pgene error\n");
    }
    for (int32_t i = 1; i <= nMembers[0]; ++i) {
        int32_t g = nMembers[i];
        firstSteps[g] = firstStepOf(search, g, chain);
        if (firstSteps[g] >= 0) printSearchLine(search, "BaseDif ngene error\n");
    }
}

// A node reached without its ancestors gets the first steps they would have left.
void restoreFirstSteps(SearchContext& search, const int32_t* pMembers, const int32_t* nMembers,
                       const int16_t* chain) {
    if (chain[0] <= 2) return setFirstSteps(search, pMembers, nMembers, chain);
    for (int32_t i = 1; i <= pMembers[0]; ++i)
        search.firstSteps[pMembers[i]] = firstStepOf(search, pMembers[i], chain);
    for (int32_t i = 1; i <= nMembers[0]; ++i)
        search.firstSteps[nMembers[i]] = firstStepOf(search, nMembers[i], chain);
}

// A p-member can take any position from the first significant rise above the last
// condition up to the highest one that still leaves room for `need` further rises.
void countRisingMember(const SearchContext& search, int32_t g, int32_t n, int16_t last,
                       int32_t need, int32_t* nextCounts, int32_t* reachCounts) {
    const ExpressionMatrix& matrix = *search.matrix;
    int32_t numConditions = matrix.numConditions;
    int32_t first = n == 0 ? 0 : upStep(matrix, g, rankOf(search, g, last));
    if (first == -1) return;
    int32_t top = numConditions - 1;
    for (int32_t s = 0; s < need; ++s) {
        top = downStep(matrix, g, top);
        if (top < first) return;
    }
    for (int32_t p = first; p <= top; ++p) {
        ++nextCounts[condAt(search, g, p)];
        ++reachCounts[condAt(search, g, p)];
    }
    for (int32_t p = top + 1; p < numConditions; ++p) ++reachCounts[condAt(search, g, p)];
}

// The mirror image for an n-member, which adds only to counters that at least half of
// MinGene members have reached already; p-members are counted first.
void countFallingMember(const SearchContext& search, int32_t g, int32_t n, int16_t last,
                        int32_t need, int32_t* nextCounts, int32_t* reachCounts) {
    const ExpressionMatrix& matrix = *search.matrix;
    int32_t half = halfMinGene(search);
    int32_t first =
        n == 0 ? matrix.numConditions - 1 : downStep(matrix, g, rankOf(search, g, last));
    if (first == -1) return;
    int32_t bottom = 0;
    for (int32_t s = 0; s < need; ++s) {
        bottom = upStep(matrix, g, bottom);
        if (bottom == -1 || bottom > first) return;
    }
    for (int32_t p = first; p >= bottom; --p) {
        int32_t c = condAt(search, g, p);
        if (nextCounts[c] >= half) ++nextCounts[c];
        if (reachCounts[c] >= half) ++reachCounts[c];
    }
    for (int32_t p = bottom - 1; p >= 0; --p) {
        int32_t c = condAt(search, g, p);
        if (reachCounts[c] >= half) ++reachCounts[c];
    }
}

// Larger p-member side first; on a tie the first condition number must exceed the last,
// so that a chain and its reverse are not both reported.
bool worthReporting(const SearchContext& search, const int32_t* pMembers, const int32_t* nMembers,
                    const int16_t* chain) {
    int32_t n = chain[0];
    int32_t np = pMembers[0];
    int32_t nn = nMembers[0];
    if (n < search.args->MinC || np + nn < search.args->MinGene) return false;
    return np > nn || (np == nn && n >= 1 && chain[1] > chain[n]);
}

// Can p-member g, after taking the next condition, still rise `need` more times? The
// lowest usable position is always taken; slack counts the positions left above beyond
// the rises needed.
bool upwardWalk(const SearchContext& search, const SearchStep& step, int32_t g,
                int32_t nextCondition) {
    const ExpressionMatrix& matrix = *search.matrix;
    int32_t numConditions = matrix.numConditions;
    int32_t steps = step.need;
    int32_t at = upStep(matrix, g, rankOf(search, g, nextCondition));
    int32_t slack = at == -1 ? -steps : numConditions - at - steps;
    while (at >= 0 && steps > 0 && slack >= 0) {
        if (step.reachCounts[condAt(search, g, at)] == 0) {
            --slack;
            ++at;
        } else {
            --steps;
            int32_t next = upStep(matrix, g, at);
            if (next > at) slack += at - next + 1;
            at = next;
        }
        if (at >= numConditions) break;
    }
    return steps == 0;
}

// The mirror walk of an n-member; it only uses conditions that MinGene members can reach.
// The two walks test differently on purpose (a condition no member reaches going up, one
// fewer than MinGene members reach going down): both decide which genes stay candidates, so
// the tests are part of the output and must not be made alike.
bool downwardWalk(const SearchContext& search, const SearchStep& step, int32_t g,
                  int32_t nextCondition) {
    const ExpressionMatrix& matrix = *search.matrix;
    int32_t steps = step.need;
    int32_t at = downStep(matrix, g, rankOf(search, g, nextCondition));
    if (at == -1) return steps == 0;
    int32_t slack = at - steps + 1;
    while (steps > 0 && slack >= 0) {
        if (step.reachCounts[condAt(search, g, at)] < search.args->MinGene) {
            --slack;
            --at;
        } else {
            --steps;
            int32_t next = downStep(matrix, g, at);
            if (next < 0) break;
            slack += next - at + 1;
            at = next;
        }
        if (at < 0) break;
    }
    return steps == 0;
}

// The step from the last condition to the next, relative to the chain's first step.
float stepRatio(const SearchContext& search, int32_t n, int32_t g, double change) {
    return n > 2 ? static_cast<float>(change / search.firstSteps[g]) : 0.0f;
}

void appendCandidate(SearchStep* step, int32_t entry, float ratio) {
    int32_t at = ++step->candidates[0];
    step->candidates[at] = entry;
    step->candidateRatios[at] = ratio;
}

// A member's candidacy for the next condition: its step there from the last condition, and
// the lowest rank the condition may have for the remaining rises or falls to fit.
struct CandidateTest {
    const float* const* values;
    const float* geneRange;
    const GeneRegulationIndex* valueOrder;
    double threshold;
    int32_t n;
    int32_t last;
    int32_t nextCondition;
};

CandidateTest candidateTest(const SearchContext& search, const SearchStep& step,
                            int32_t nextCondition) {
    const ExpressionMatrix& matrix = *search.matrix;
    return CandidateTest{matrix.values.get(),
                         matrix.geneRange.get(),
                         matrix.valueOrder.get(),
                         static_cast<double>(search.args->regthreshold),
                         step.n,
                         step.last,
                         nextCondition};
}

double changeTo(const CandidateTest& test, int32_t g) {
    const float* row = test.values[g];
    return test.n == 0 ? 0.0
                       : static_cast<double>(row[test.nextCondition]) - static_cast<double>(row[test.last]);
}

void collectRisingCandidates(const SearchContext& search, SearchStep* step, int32_t nextCondition) {
    const CandidateTest test = candidateTest(search, *step, nextCondition);
    int32_t highestRank = search.matrix->numConditions - (search.args->MinC - test.n);
    const int32_t* members = step->pMembers;
    for (int32_t i = 1, count = members[0]; i <= count; ++i) {
        int32_t g = members[i];
        double change = changeTo(test, g);
        if (test.n > 0 && !(change >= test.threshold * test.geneRange[g])) continue;
        if (test.valueOrder[g].rank[nextCondition] > highestRank) continue;
        if (!upwardWalk(search, *step, g, nextCondition)) continue;
        appendCandidate(step, g, stepRatio(search, test.n, g, change));
    }
}

void collectFallingCandidates(const SearchContext& search, SearchStep* step,
                              int32_t nextCondition) {
    const CandidateTest test = candidateTest(search, *step, nextCondition);
    int32_t lowestRank = search.args->MinC - test.n - 1;
    const int32_t* members = step->nMembers;
    for (int32_t i = 1, count = members[0]; i <= count; ++i) {
        int32_t g = members[i];
        double change = changeTo(test, g);
        if (test.n > 0 && !(change <= -(static_cast<double>(test.geneRange[g]) * test.threshold)))
            continue;
        if (test.valueOrder[g].rank[nextCondition] < lowestRank) continue;
        if (!downwardWalk(search, *step, g, nextCondition)) continue;
        appendCandidate(step, -1 - g, stepRatio(search, test.n, g, change));
    }
}

// Stable insertion sort by ascending ratio: equal ratios keep p-members first, each side
// in list order.
void orderByRatio(int32_t* candidates, float* ratios) {
    int32_t count = candidates[0];
    for (int32_t i = 2; i <= count; ++i) {
        int32_t entry = candidates[i];
        float ratio = ratios[i];
        int32_t j = i;
        for (; j > 1 && ratios[j - 1] > ratio; --j) {
            candidates[j] = candidates[j - 1];
            ratios[j] = ratios[j - 1];
        }
        candidates[j] = entry;
        ratios[j] = ratio;
    }
}

// A spread that is not a number (infinite ratios) counts as wider than epsilon, so that
// the window loop always moves on.
bool withinEpsilon(const ClusteringArguments& args, const float* ratios, int32_t lo,
                   int32_t hi) {
    return static_cast<double>(ratios[hi]) - ratios[lo] <= static_cast<double>(args.epsilon);
}

void fillChildMembers(SearchStep* step, int32_t lo, int32_t hi) {
    step->childPMembers[0] = 0;
    step->childNMembers[0] = 0;
    for (int32_t i = lo; i <= hi; ++i) {
        int32_t entry = step->candidates[i];
        if (entry >= 0)
            step->childPMembers[++step->childPMembers[0]] = entry;
        else
            step->childNMembers[++step->childNMembers[0]] = -1 - entry;
    }
}

// A full store ends the whole search, and so do a trace that overflows, another thread
// that abandons the search and the caller's request to stop, read after every child.
bool searchStopped(const SearchContext& search) {
    return clusterStoreFull(*search.store) ||
           (search.trace != nullptr && search.trace->overflowed) ||
           (search.abandoned != nullptr && search.abandoned->load(std::memory_order_relaxed)) ||
           (search.cancelled != nullptr && search.cancelled->load(std::memory_order_relaxed));
}

// Searches below the child the step has made; answers false when the search is to stop.
bool searchChild(SearchContext& search, const SearchStep& step) {
    extendChain(search, step.childPMembers, step.childNMembers, step.chain);
    return !searchStopped(search);
}

// Calls the search once per coherent window of the next condition's candidates. Answers
// false once the store is full, which ends the whole search.
bool extendWithCondition(SearchContext& search, SearchStep* step, int32_t nextCondition) {
    const ClusteringArguments& args = *search.args;
    int32_t half = halfMinGene(search);
    step->chain[0] = static_cast<int16_t>(step->n + 1);
    step->chain[step->n + 1] = static_cast<int16_t>(nextCondition);
    step->candidates[0] = 0;
    collectRisingCandidates(search, step, nextCondition);
    if (step->candidates[0] < half) return true;
    collectFallingCandidates(search, step, nextCondition);
    orderByRatio(step->candidates, step->candidateRatios);
    int32_t count = step->candidates[0];
    if (count < args.MinGene) return true;
    int32_t lo = 1;
    int32_t hi = args.MinGene;
    while (nextWindow(args, step->candidateRatios, count, &lo, &hi)) {
        fillChildMembers(step, lo, hi);
        int32_t np = step->childPMembers[0];
        if (np + step->childNMembers[0] >= args.MinGene && np >= half &&
            !searchChild(search, *step))
            return false;
        ++lo;
        ++hi;
    }
    return true;
}

// Every stride-th entry of a member list, count first.
void sampleMembers(const int32_t* members, int32_t stride, std::vector<int32_t>* sample) {
    sample->assign(1, 0);
    for (int32_t i = 1; i <= members[0]; i += stride) sample->push_back(members[i]);
    (*sample)[0] = static_cast<int32_t>(sample->size() - 1);
}

// A task's first two levels on every stride-th member of the node it extends: the node the
// task makes (its windows taken as one) and, per condition enough of that node's members can
// take next, the square of those members, scaled up by the stride and summed. Uses the
// step's scratch, free while the task has not started.
double sampledTaskSize(const SearchContext& search, const SearchStep& step,
                       int32_t nextCondition) {
    int32_t nodeMembers = step.pMembers[0] + step.nMembers[0];
    int32_t stride = std::max<int32_t>(1, nodeMembers / taskSampleSize);
    std::vector<int32_t> pSample, nSample;
    sampleMembers(step.pMembers, stride, &pSample);
    sampleMembers(step.nMembers, stride, &nSample);
    SearchStep sample = step;
    sample.pMembers = pSample.data();
    sample.nMembers = nSample.data();
    sample.chain[0] = static_cast<int16_t>(step.n + 1);
    sample.chain[step.n + 1] = static_cast<int16_t>(nextCondition);
    sample.candidates[0] = 0;
    collectRisingCandidates(search, &sample, nextCondition);
    collectFallingCandidates(search, &sample, nextCondition);
    fillChildMembers(&sample, 1, sample.candidates[0]);
    // The counters start at half of MinGene, where the n-members count at every condition:
    // on a sample the p-members would seldom reach it.
    int32_t half = halfMinGene(search);
    std::vector<int32_t> nextCounts(search.matrix->numConditions + 2, half);
    std::vector<int32_t> reachCounts(nextCounts.size(), half);
    countNextConditions(search, sample.childPMembers, sample.childNMembers, sample.chain,
                        nextCounts.data(), reachCounts.data());
    double size = 0;
    for (int32_t count : nextCounts) {
        double members = static_cast<double>(count - half) * stride;
        if (members >= search.args->MinGene) size += members * members;
    }
    return size;
}

// An extension that is a task of a shared search: skipped when another thread takes it.
bool extendAsTask(SearchContext& search, SearchStep* step, int32_t nextCondition) {
    TaskSplit& split = *search.split;
    size_t task = split.tasksMet++;
    split.taskMembers = step->nextCounts[nextCondition];
    split.nodePMembers = step->pMembers;
    split.nodeNMembers = step->nMembers;
    split.nodeChain = step->chain;
    if (split.measureTasks) split.taskSize = sampledTaskSize(search, *step, nextCondition);
    switch (split.begin(search, task, split.coordinator)) {
        case TaskStart::skip:
            return true;
        case TaskStart::stop:
            return false;
        case TaskStart::search:
            break;
    }
    bool goOn = extendWithCondition(search, step, nextCondition);
    return split.end(search, task, goOn, split.coordinator);
}

// The subtrees below the root are the units of a run's progress: one per condition that
// enough members can take first.
int64_t subtreesBelow(const SearchContext& search, const SearchStep& step) {
    int64_t subtrees = 0;
    for (int32_t c = 0; c < search.matrix->numConditions; ++c)
        if (step.nextCounts[c] >= search.args->MinGene) ++subtrees;
    return subtrees;
}

void extendChildren(SearchContext& search, SearchStep* step) {
    int32_t MinGene = search.args->MinGene;
    bool asTasks = search.split != nullptr && step->n == search.split->level;
    miners::CallMonitor* progress = step->n == 0 ? search.progress : nullptr;
    if (progress != nullptr) progress->setTotal(subtreesBelow(search, *step));
    bool goOn = true;
    for (int32_t c = 0; goOn && c < search.matrix->numConditions; ++c) {
        if (step->nextCounts[c] < MinGene) continue;
        goOn = asTasks ? extendAsTask(search, step, c) : extendWithCondition(search, step, c);
        if (progress != nullptr && goOn) progress->finishUnit();
    }
}

// Searches the chains that extend a node the store has just taken, as extendChain does
// after storing it; its ancestors' first steps are restored from its own chain.
void extendStoredNode(SearchContext& search, const int32_t* pMembers, const int32_t* nMembers,
                      const int16_t* chain) {
    SearchStep step;
    prepareSearchStep(search, &step, pMembers, nMembers, chain);
    restoreFirstSteps(search, pMembers, nMembers, chain);
    countNextConditions(search, pMembers, nMembers, chain, step.nextCounts, step.reachCounts);
    extendChildren(search, &step);
}

// The store decides whether the node is new; the search hands what it stored to the run's
// writer, so that a worker's search, which has none, stores without writing.
OfferAnswer offerNode(SearchContext& search, const int16_t* chain, const int32_t* pMembers,
                      const int32_t* nMembers) {
    OfferAnswer answer = offerCluster(*search.store, chain, pMembers, nMembers);
    if (search.writer != nullptr) reportOffer(*search.writer, answer, chain, pMembers, nMembers);
    if (search.progress != nullptr) search.progress->setFound(search.store->count);
    return answer;
}

}  // namespace

// Every step adds a condition not yet in its chain, so chains hold at most numConditions.
SearchContext::SearchContext(const ClusteringArguments& args, const ExpressionMatrix& matrix,
                             ClusterStore* store)
    : args(&args),
      matrix(&matrix),
      store(store),
      firstSteps(zeroAllocBlock<float>(static_cast<size_t>(matrix.numGenes) + 2,
                                       firstStepsMessage)),
      levels(newRecords<SearchLevel>(static_cast<size_t>(matrix.numConditions) + 2,
                                     searchMessage)),
      cancelled(args.monitor != nullptr ? &args.monitor->cancelFlag() : nullptr) {}

// Here, where a level's tables are known.
SearchContext::~SearchContext() = default;

Block<int32_t> newRootMembers(const ExpressionMatrix& matrix) {
    auto members = allocBlock<int32_t>(static_cast<size_t>(matrix.numGenes) + 1, searchMessage);
    members[0] = 0;
    for (int32_t g = 0; g < matrix.numGenes; ++g)
        if (matrix.geneRange[g] > 0) members[++members[0]] = g;
    return members;
}

void searchFromRootMembers(SearchContext& search, const int32_t* rootMembers) {
    const int16_t rootChain[1] = {0};
    extendChain(search, rootMembers, rootMembers, rootChain);
}

void searchTasksBelow(SearchContext& search, const int32_t* pMembers, const int32_t* nMembers,
                      const int16_t* chain) {
    extendStoredNode(search, pMembers, nMembers, chain);
}

void countNextConditions(const SearchContext& search, const int32_t* pMembers,
                         const int32_t* nMembers, const int16_t* chain, int32_t* nextCounts,
                         int32_t* reachCounts) {
    int32_t n = chain[0];
    int16_t last = n >= 1 ? chain[n] : -1;
    int32_t need = neededRises(search, n);
    for (int32_t i = 1; i <= pMembers[0]; ++i)
        countRisingMember(search, pMembers[i], n, last, need, nextCounts, reachCounts);
    for (int32_t i = 1; i <= nMembers[0]; ++i)
        countFallingMember(search, nMembers[i], n, last, need, nextCounts, reachCounts);
}

bool nextWindow(const ClusteringArguments& args, const float* ratios, int32_t count,
                int32_t* lo, int32_t* hi) {
    while (*hi <= count) {
        if (withinEpsilon(args, ratios, *lo, *hi)) {
            while (*hi < count && withinEpsilon(args, ratios, *lo, *hi + 1)) ++*hi;
            return true;
        }
        while (*lo <= *hi - args.MinGene && !withinEpsilon(args, ratios, *lo, *hi))
            ++*lo;
        if (!withinEpsilon(args, ratios, *lo, *hi)) {
            ++*lo;
            ++*hi;
        }
    }
    return false;
}

namespace {

void extendChain(SearchContext& search, const int32_t* pMembers, const int32_t* nMembers,
                 const int16_t* chain) {
    ++search.chainsVisited;
    SearchStep step;
    prepareSearchStep(search, &step, pMembers, nMembers, chain);
    setFirstSteps(search, pMembers, nMembers, chain);
    countNextConditions(search, pMembers, nMembers, chain, step.nextCounts, step.reachCounts);
    if (!worthReporting(search, pMembers, nMembers, chain)) return extendChildren(search, &step);
    // A stored node is extended; a duplicate has been extended already, and a full store
    // ends the search. A traced node's record spans the nodes found below it.
    OfferAnswer answer = offerNode(search, chain, pMembers, nMembers);
    size_t record = 0;
    if (search.trace != nullptr)
        record = recordNode(search.trace, chain, pMembers, nMembers, answer == OfferAnswer::stored);
    if (answer != OfferAnswer::stored) return;
    extendChildren(search, &step);
    if (search.trace != nullptr && !search.trace->overflowed) closeSubtree(search.trace, record);
}

}  // namespace

bool replayTrace(SearchContext& search, const SearchTrace& trace) {
    for (size_t r = 0; r < trace.recordCount;) {
        const int16_t* chain = tracedChain(trace, r);
        const int32_t* pMembers = tracedPMembers(trace, r);
        const int32_t* nMembers = tracedNMembers(trace, r);
        OfferAnswer answer = offerNode(search, chain, pMembers, nMembers);
        if (endsSearch(answer)) return false;
        if (answer == OfferAnswer::duplicate) {
            r = trace.records[r].subtreeEnd;
            continue;
        }
        if (!trace.records[r].extended) {
            extendStoredNode(search, pMembers, nMembers, chain);
            if (clusterStoreFull(*search.store)) return false;
        }
        ++r;
    }
    return true;
}

}  // namespace belmise
