#include "quorant/classifier/training.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <set>

#include "quorant/classifier/class_mining.h"
#include "quorant/classifier/parallel_tasks.h"
#include "quorant/classifier/short_rules.h"

namespace quorant::classifier {

namespace {

struct TrainingRows {
    std::vector<std::vector<int>> rowItems;  // each training row's items, ascending
    std::vector<int> rowClass;
    std::vector<RowSet> itemRows;  // the rows holding each item id
};

TrainingRows discretiseRows(const Discretisation& discretisation,
                            const miners::LabelledMatrix& training) {
    std::vector<int> geneRows(discretisation.geneCount(), -1);
    for (int g = 0; g < discretisation.geneCount(); g++) {
        for (std::size_t row = 0; row < training.genes.size(); row++) {
            if (training.genes[row] == discretisation.genes[g]) {
                geneRows[g] = static_cast<int>(row);
                break;
            }
        }
    }
    TrainingRows rows{std::vector<std::vector<int>>(training.sampleCount), training.classOf,
                      std::vector<RowSet>(discretisation.numItems(), RowSet(training.sampleCount))};
    for (int s = 0; s < training.sampleCount; s++) {
        for (int g = 0; g < discretisation.geneCount(); g++) {
            int item = discretisation.item(
                g, training.values[static_cast<std::size_t>(geneRows[g]) * training.sampleCount + s]);
            if (item == noItem) continue;
            rows.rowItems[s].push_back(item);
            rows.itemRows[item].set(s);
        }
    }
    return rows;
}

Rule measureRule(int classIndex, std::vector<int> items, const TrainingRows& rows) {
    RowSet holding = rows.itemRows[items[0]];
    for (int item : items) holding.andWith(rows.itemRows[item]);
    int support = 0;
    for (int row = holding.next(0); row >= 0; row = holding.next(row + 1)) {
        support += rows.rowClass[row] == classIndex;
    }
    return Rule{classIndex, std::move(items), support, holding.count() - support};
}

// Rules kept once per class and items, in the order first found.
class RuleCollection {
public:
    void add(Rule rule) {
        if (seen_.emplace(rule.classIndex, rule.items).second) rules.push_back(std::move(rule));
    }
    std::vector<Rule> rules;

private:
    std::set<std::pair<int, std::vector<int>>> seen_;
};

// One mining call: a part of a class's rows against every outsideStride-th row of the other
// classes.
struct MiningPart {
    int classIndex;
    int part;
    int parts;
    int outsideStride;
};

int callsFor(int rows, int rowsPerCall) {
    if (rowsPerCall <= 0) return 1;
    return std::max(1, static_cast<int>(std::ceil(static_cast<double>(rows) / rowsPerCall)));
}

// Each class is mined in parts of at most rowsPerCall of its rows, each against at most
// outsideRowsPerCall rows of the other classes: the miner's row enumeration grows steeply with
// the rows of a call, so bounded calls keep training linear in the samples. The parts' groups
// together still cover every row of the class; a part is every parts-th member, and its rows
// of the other classes every outsideStride-th, the parts starting at different ones. The
// confidence and weight of a rule are measured on all training rows afterwards.
std::vector<MiningPart> planParts(const std::vector<int>& rowClass, int classCount,
                                  const miners::ClassifierOptions& options) {
    std::vector<int> classSizes(classCount);
    for (int c : rowClass) classSizes[c]++;
    std::vector<MiningPart> plan;
    for (int c = 0; c < classCount; c++) {
        int parts = callsFor(classSizes[c], options.rowsPerCall);
        int outsideRows = static_cast<int>(rowClass.size()) - classSizes[c];
        int outsideStride = callsFor(outsideRows, options.outsideRowsPerCall);
        for (int part = 0; part < parts; part++) plan.push_back({c, part, parts, outsideStride});
    }
    return plan;
}

// The rows of every class but one, for each class.
std::vector<RowSet> rowsOutside(const std::vector<int>& rowClass, int classCount) {
    std::vector<RowSet> outside(classCount, RowSet(static_cast<int>(rowClass.size())));
    for (std::size_t row = 0; row < rowClass.size(); row++) {
        for (int c = 0; c < classCount; c++) {
            if (rowClass[row] != c) outside[c].set(static_cast<int>(row));
        }
    }
    return outside;
}

// What one part gave: its short rules in the order found under each limits, and the time its
// steps took.
struct PartRules {
    std::vector<std::vector<Rule>> rulesPerSearch;
    int groups = 0;
    double miningSeconds = 0;
    double shortRuleSeconds = 0;
};

// The absolute support for a class of classSize samples: the share rounded half up, ≥ 1.
int supportFor(const miners::ClassifierOptions& options, int classSize) {
    return std::max(1, static_cast<int>(std::floor(options.supportShare * classSize + 0.5)));
}

PartRules rulesOfPart(const MiningPart& part, const TrainingRows& rows, const RowSet& outside,
                      const miners::ClassifierOptions& options,
                      const std::vector<ShortRuleLimits>& limitsPerSearch,
                      miners::CallMonitor* monitor) {
    std::vector<const std::vector<int>*> tableItems;
    std::vector<int> tableLabels;
    int partSize = 0;
    int member = 0, outsider = 0;
    for (int row = 0; row < static_cast<int>(rows.rowClass.size()); row++) {
        bool ofClass = rows.rowClass[row] == part.classIndex;
        bool kept = ofClass ? member++ % part.parts == part.part
                            : outsider++ % part.outsideStride == part.part % part.outsideStride;
        if (!kept) continue;
        partSize += ofClass;
        tableItems.push_back(&rows.rowItems[row]);
        tableLabels.push_back(rows.rowClass[row]);
    }
    using Clock = StepTimings::Clock;
    PartRules found;
    Clock::time_point start = Clock::now();
    auto groups = mineClassGroups(tableItems, tableLabels, part.classIndex,
                                  supportFor(options, partSize), options.kValue, monitor);
    Clock::time_point mined = Clock::now();
    found.rulesPerSearch.resize(limitsPerSearch.size());
    for (std::size_t search = 0; search < limitsPerSearch.size(); search++) {
        for (const auto& group : groups) {
            if (monitor->cancelRequested()) throw miners::TrainingCancelled(cancelledTraining);
            if (group.empty()) continue;
            for (auto& items :
                 findShortRules(group, outside, rows.itemRows, limitsPerSearch[search])) {
                found.rulesPerSearch[search].push_back(
                    measureRule(part.classIndex, std::move(items), rows));
            }
        }
    }
    found.groups = static_cast<int>(groups.size());
    found.miningSeconds = std::chrono::duration<double>(mined - start).count();
    found.shortRuleSeconds = std::chrono::duration<double>(Clock::now() - mined).count();
    return found;
}

// Mines the parts on the training's threads; each call has a monitor of its own, to which the
// watching thread hands the caller's cancel request on. The caller's progress: parts done of
// all (of every mining round), rule groups found.
std::vector<PartRules> mineParts(const std::vector<MiningPart>& plan, int classCount,
                                 const TrainingRows& rows, const miners::ClassifierOptions& options,
                                 const std::vector<ShortRuleLimits>& limitsPerSearch,
                                 TrainingWatch& watch) {
    std::vector<RowSet> outside = rowsOutside(rows.rowClass, classCount);
    std::vector<PartRules> found(plan.size());
    std::vector<miners::CallMonitor> callMonitors(plan.size());
    std::atomic<int> partsDone{0};
    std::atomic<long long> groupsFound{0};
    if (watch.monitor != nullptr) {
        watch.monitor->setTotal(static_cast<long long>(plan.size()) * watch.miningRounds);
    }
    auto report = [&] {
        if (watch.monitor == nullptr) return;
        long long done = watch.partsDone + partsDone.load();
        while (watch.monitor->progress().done < done) watch.monitor->finishUnit();
        watch.monitor->setFound(watch.groupsFound + groupsFound.load());
    };
    bool ran = runTasks(
        static_cast<int>(plan.size()), trainingThreads(),
        [&](int p) {
            found[p] = rulesOfPart(plan[p], rows, outside[plan[p].classIndex], options,
                                   limitsPerSearch, &callMonitors[p]);
            groupsFound += found[p].groups;
            partsDone++;
        },
        [&] {
            report();
            if (!watch.cancelled()) return false;
            for (auto& call : callMonitors) call.requestCancel();
            return true;
        });
    if (!ran) throw miners::TrainingCancelled(cancelledTraining);
    report();
    watch.partsDone += partsDone.load();
    watch.groupsFound += groupsFound.load();
    return found;
}

}  // namespace

std::vector<std::vector<Rule>> trainRules(const Discretisation& discretisation,
                                          const miners::LabelledMatrix& training,
                                          const miners::ClassifierOptions& options,
                                          const std::vector<ShortRuleLimits>& limitsPerSearch,
                                          TrainingWatch& watch) {
    auto start = StepTimings::Clock::now();
    TrainingRows rows = discretiseRows(discretisation, training);
    start = watch.timings.add("discretising", start);
    int classCount = static_cast<int>(training.classNames.size());
    std::vector<PartRules> parts =
        mineParts(planParts(rows.rowClass, classCount, options), classCount, rows, options,
                  limitsPerSearch, watch);
    watch.timings.add("mining and short rules", start);
    std::vector<RuleCollection> rules(limitsPerSearch.size());
    for (auto& part : parts) {
        watch.timings.addSeconds("  mining calls, summed", part.miningSeconds);
        watch.timings.addSeconds("  short rules, summed", part.shortRuleSeconds);
        for (std::size_t search = 0; search < rules.size(); search++) {
            for (auto& rule : part.rulesPerSearch[search]) rules[search].add(std::move(rule));
        }
    }
    std::vector<std::vector<Rule>> rulesPerSearch;
    for (auto& collection : rules) rulesPerSearch.push_back(std::move(collection.rules));
    return rulesPerSearch;
}

}  // namespace quorant::classifier
