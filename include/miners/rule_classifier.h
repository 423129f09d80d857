// The rule classifier for C++ programs, and the core every language's binding calls: cut
// points per gene, gene preselection, rule groups mined per class with the rule group
// miner, their short rules, weights and the vote, the model file as text, and prediction.
//
// Link against miners::quorant. Training runs the rule group miner, so one training runs
// at a time in a process (as one mining call does); prediction runs on any thread.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "miners/call_monitor.h"

namespace miners {

// Bad input or a failed mining call; the message is one line that names what went wrong.
struct ClassifierError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A mining call that the rule group miner rejected; the message is its error line.
struct MiningError : ClassifierError {
    using ClassifierError::ClassifierError;
};

// Training stopped through its monitor; the message is "training cancelled".
struct TrainingCancelled : ClassifierError {
    using ClassifierError::ClassifierError;
};

// Parameters of training, with the defaults the command line uses.
struct ClassifierOptions {
    double supportShare = 0.7;  // least support of a rule group, share of its class's samples
    int kValue = 10;            // top-k rule groups per training sample of a class
    int maxRuleLength = 5;      // longest short rule searched exactly
    int rulesPerGroup = 20;     // short rules kept per rule group
    int searchBudget = 20000;   // search nodes per rule group before the exact search gives up
    int exceptions = 2;         // training samples of other classes a short rule may hold in
    int maxGenes = 0;           // genes kept; 0: one per two training samples, 100 at most
    int cutDepth = 1;           // how often a gene's values are cut again on either side
    int rowsPerCall = 100;      // rows of one class given to one mining call
    int outsideRowsPerCall = 200;  // rows of the other classes given to one mining call; 0: all
    int maxRules = 10;          // rules kept per class, those that weigh most; 0: all
    // Below this many training samples, the rules of two more searches are pooled with the
    // ones of these options: one for rules of at most 2 conditions, and a wider one (100
    // genes, or more when more are kept; one exception fewer; twice the rules per class).
    // Each search keeps its own best rules. 0: never.
    int poolBelowSamples = 200;
};

// Labelled samples: values[gene * sampleCount + sample], NaN for a missing value; classOf
// indexes classNames, which are sorted.
struct LabelledMatrix {
    std::vector<std::string> genes;
    int sampleCount = 0;
    std::vector<double> values;
    std::vector<int> classOf;
    std::vector<std::string> classNames;
};

// Trains the classifier and answers its model file's text, the same for any number of
// threads: the cut points and the mining calls run on QUORANT_THREADS threads, else on the
// machine's cores. Throws ClassifierError for fewer than two classes, a class named "?" (the
// mark of a sample without prediction) or a gene named twice, MiningError for a failed mining
// call, TrainingCancelled once the monitor asked to stop (within about a second; no thread of
// the training is left then). Trainings in several threads take turns, and a rule group
// mining call that overlaps a training is refused.
//
// The monitor's progress: mining calls done of all (0 while the cut points are learnt), and
// rule groups found.
std::string trainRuleClassifier(const LabelledMatrix& training, const ClassifierOptions& options,
                                CallMonitor* monitor = nullptr);

// The class predicted for one sample, the per-class scores that decided, and the winning
// class's rules that decided (indexes into its rules, in the order they are tried).
struct SamplePrediction {
    enum class Decision {
        rules,     // rules that hold in the sample
        partial,   // rules that miss one condition, when no rule held
        fallback,  // the most frequent training class, when neither decided (scores all 0)
    };
    int predictedClass = 0;
    Decision decision = Decision::fallback;
    std::vector<double> scores;
    std::vector<int> firedRules;
    int missingGenes = 0;  // model genes without a value in the sample
};

// A trained model, read from its model file's text. Copies share the model; it never changes.
class RuleClassifierModel {
public:
    // Throws ClassifierError "NAME: line N: what" for text that is no model.
    static RuleClassifierModel read(const std::string& text, const std::string& name);

    const std::vector<std::string>& genes() const;
    const std::vector<std::string>& classNames() const;
    int ruleCount(int classIndex) const;

    // values: one per model gene, in the order of genes(), NaN where missing.
    SamplePrediction predict(const double* values) const;

    // A rule of a class as text: "G in (a, b] and ... => CLASS (confidence C, support S)".
    std::string describeRule(int classIndex, int rule) const;

    struct Model;

private:
    std::shared_ptr<const Model> model_;
};

}  // namespace miners
