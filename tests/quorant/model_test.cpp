#include "quorant/classifier/model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorant/classifier/model_reader.h"

namespace quorant::classifier {
namespace {

// A rule budget keeps each class's rules that weigh most, the first in the order the vote
// tries them, and the class's weight is theirs; the genes no rule kept uses are dropped. The
// file numbers the rules kept through all classes, each under a comment that reads it
// and-joined, and reads back to its bytes.
TEST(ModelFile, ARuleBudgetKeepsTheHeaviestRulesOfEachClass) {
    // One cut per gene: items 1, 3, 5 are the low intervals of G1, G2, G3; 2, 4, 6 the high.
    // Class a (4 samples): "G1 high" weighs 1, "G2 high and G3 high" 0.5, "G2 low" 0.25.
    std::vector<Rule> rules = {{0, {4, 6}, 2, 0}, {0, {3}, 1, 0}, {0, {2}, 4, 0}, {1, {1}, 2, 0}};
    const std::string ruleOfB =
        "rules\tb\t1\n# rule N: G1 in (-inf, 0] => b (confidence 1.000, support 2)\n"
        "rule\t2\t0\t1.000\tG1 in (-inf, 0]\nend\n";
    struct Case {
        int budget;
        double weightOfA;
        std::vector<std::string> genesUsed;
        std::string rules;  // the file from the rules of a on, N standing for b's rule's number
    } cases[] = {
        {0, 1.75, {"G1", "G2", "G3"},
         "rules\ta\t3\n# rule 1: G1 in (0, inf) => a (confidence 1.000, support 4)\n"
         "rule\t4\t0\t1.000\tG1 in (0, inf)\n"
         "# rule 2: G2 in (0, inf) and G3 in (0, inf) => a (confidence 1.000, support 2)\n"
         "rule\t2\t0\t1.000\tG2 in (0, inf)\tG3 in (0, inf)\n"
         "# rule 3: G2 in (-inf, 0] => a (confidence 1.000, support 1)\n"
         "rule\t1\t0\t1.000\tG2 in (-inf, 0]\n" + ruleOfB},
        {1, 1, {"G1"},
         "rules\ta\t1\n# rule 1: G1 in (0, inf) => a (confidence 1.000, support 4)\n"
         "rule\t4\t0\t1.000\tG1 in (0, inf)\n" + ruleOfB},
        {2, 1.5, {"G1", "G2", "G3"}, ""},
        {3, 1.75, {"G1", "G2", "G3"}, ""},
    };
    for (Case& c : cases) {
        Model model = buildModel(Discretisation({"G1", "G2", "G3"}, {{0}, {0}, {0}}), {"a", "b"},
                                 {4, 2}, rules, c.budget);
        EXPECT_EQ(model.classWeights[0], c.weightOfA) << c.budget;
        EXPECT_EQ(model.rulesByClass[1].size(), 1u) << c.budget;
        Model pruned = withoutUnusedGenes(model);
        EXPECT_EQ(pruned.discretisation.genes, c.genesUsed) << c.budget;
        std::string text = modelText(pruned);
        EXPECT_EQ(modelText(readModel(text, "budget.model")), text) << c.budget;
        std::string unpruned = modelText(model);
        EXPECT_EQ(text.substr(text.find("rules\t")), unpruned.substr(unpruned.find("rules\t")))
            << c.budget;
        if (c.rules.empty()) continue;
        c.rules.replace(c.rules.find('N'), 1, std::to_string(model.rulesByClass[0].size() + 1));
        EXPECT_EQ(text.substr(text.find("rules\t")), c.rules) << c.budget;
    }
}

}  // namespace
}  // namespace quorant::classifier
