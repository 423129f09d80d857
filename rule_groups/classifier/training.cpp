/*
 * Trains the classifier's rules. Each training sample is first turned into discretised items.
 * Then, for each class, mineClassGroups runs over parts of that class's rows together with all
 * rows of the other classes, and findShortRules shortens each group found. Every short rule is
 * then measured for support and exceptions over all training rows. RuleCollection keeps each
 * (class, items) pair once, in the order found.
 */
#include "rule_groups/classifier/training.h"

#include <cmath>
#include <set>

#include "rule_groups/classifier/class_mining.h"
#include "rule_groups/classifier/short_rules.h"

namespace rule_groups::classifier {

namespace {

struct TrainingRows {
    std::vector<std::vector<int>> rowItems;  // each training row's items, ascending
    std::vector<int> rowClass;
    std::vector<RowSet> itemRows;  // the rows holding each item id
};

TrainingRows discretiseRows(const Discretisation& discretisation,
                            const miners::LabelledMatrix& training) {
    // Matches each discretised gene to its training row by name. The first matching row wins.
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
            // values is stored row by gene: gene row r, sample s sits at r × sampleCount + s. For
            // example, row 2 with 10 samples puts sample 3 at index 23. A value mapped to noItem
            // adds no item.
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
    // Starts from the first item's rows and intersects them with every item's rows, including the
    // first again. items must not be empty.
    RowSet holding = rows.itemRows[items[0]];
    for (int item : items) holding.andWith(rows.itemRows[item]);
    int support = 0;
    // Visits each row that holds every item. Rows of the rule's class count as support.
    for (int row = holding.next(0); row >= 0; row = holding.next(row + 1)) {
        support += rows.rowClass[row] == classIndex;
    }
    // Exceptions are the holding rows of other classes: the count of holding minus support.
    return Rule{classIndex, std::move(items), support, holding.count() - support};
}

// Rules kept once per class and items, in the order first found.
class RuleCollection {
public:
    void add(Rule rule) {
        // emplace answers false for a (class, items) pair already seen, so a later duplicate is
        // dropped, even one found in another part.
        if (seen_.emplace(rule.classIndex, rule.items).second) rules.push_back(std::move(rule));
    }
    std::vector<Rule> rules;

private:
    std::set<std::pair<int, std::vector<int>>> seen_;
};

// Mines the class in parts of at most rowsPerCall of its rows, each against all rows of the
// other classes: the miner's row enumeration grows steeply with the rows of the class, and
// the parts' groups together still cover every row. A part is every parts-th member.
void addRulesOf(int classIndex, const TrainingRows& rows, const miners::ClassifierOptions& options,
                RuleCollection& rules) {
    int rowCount = static_cast<int>(rows.rowClass.size());
    std::vector<int> members;
    RowSet outside(rowCount);
    for (int row = 0; row < rowCount; row++) {
        if (rows.rowClass[row] == classIndex) {
            members.push_back(row);
        } else {
            outside.set(row);
        }
    }
    // Gives 250 members with rowsPerCall 100 three parts, of 84, 83 and 83 rows. A class with no
    // rows gets 0 parts and no rules.
    int parts = static_cast<int>(std::ceil(static_cast<double>(members.size()) / options.rowsPerCall));
    ShortRuleLimits limits{options.maxRuleLength, options.rulesPerGroup, options.searchBudget,
                           options.exceptions};
    for (int part = 0; part < parts; part++) {
        std::vector<const std::vector<int>*> tableItems;
        std::vector<int> tableLabels;
        int partSize = 0;
        for (int row = 0, member = 0; row < rowCount; row++) {
            // member advances only on this class's rows, because && stops early, so part p takes
            // members p, p + parts, and so on. Rows of other classes always enter the table.
            bool inPart = rows.rowClass[row] == classIndex && member++ % parts == part;
            if (!inPart && rows.rowClass[row] == classIndex) continue;
            // partSize counts only this part's class rows, so supportFor sets each part's minimum
            // support from the part's own size.
            partSize += inPart;
            tableItems.push_back(&rows.rowItems[row]);
            tableLabels.push_back(rows.rowClass[row]);
        }
        for (const auto& group : mineClassGroups(tableItems, tableLabels, classIndex,
                                                 supportFor(options, partSize), options.kValue)) {
            if (group.empty()) continue;
            // Short rules are measured over all training rows, not just this part.
            for (auto& items : findShortRules(group, outside, rows.itemRows, limits)) {
                rules.add(measureRule(classIndex, std::move(items), rows));
            }
        }
    }
}

}  // namespace

int supportFor(const miners::ClassifierOptions& options, int classSize) {
    // Rounds supportShare × classSize half up, with a floor of 1. For example, 0.1 × 25 = 2.5
    // gives 3, and 0.01 × 20 = 0.2 gives 0, raised to 1.
    return std::max(1, static_cast<int>(std::floor(options.supportShare * classSize + 0.5)));
}

std::vector<Rule> trainRules(const Discretisation& discretisation,
                             const miners::LabelledMatrix& training,
                             const miners::ClassifierOptions& options) {
    TrainingRows rows = discretiseRows(discretisation, training);
    RuleCollection rules;
    // Classes are mined in index order, so the rules of earlier classes come first in the result.
    for (std::size_t c = 0; c < training.classNames.size(); c++) {
        addRulesOf(static_cast<int>(c), rows, options, rules);
    }
    return std::move(rules.rules);
}

}  // namespace rule_groups::classifier
