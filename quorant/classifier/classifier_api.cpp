// The C++ route into the rule classifier (include/miners/rule_classifier.h).
#include "miners/rule_classifier.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "common/allocation.h"
#include "quorant/classifier/discretisation.h"
#include "quorant/classifier/model.h"
#include "quorant/classifier/model_reader.h"
#include "quorant/classifier/prediction.h"
#include "quorant/call_error.h"
#include "quorant/classifier/training.h"

namespace miners {

namespace {

// One gene for every two training samples unless a number is given, and 100 at most, so
// that the genes a rule may draw on grow with the evidence and mining stays quick.
int genesFor(const ClassifierOptions& options, int trainingSamples) {
    return options.maxGenes > 0 ? options.maxGenes
                                : std::max(1, std::min(100, trainingSamples / 2));
}

std::string trainedModelText(const LabelledMatrix& training, const ClassifierOptions& options,
                             CallMonitor* monitor) {
    using namespace quorant::classifier;
    std::vector<int> classSizes(training.classNames.size());
    for (int c : training.classOf) classSizes[c]++;
    TrainingWatch watch{monitor, {}};
    auto start = StepTimings::Clock::now();
    Discretisation discretisation = learnDiscretisation(
        training, genesFor(options, training.sampleCount), options.cutDepth, monitor);
    watch.timings.add("cut points", start);
    std::vector<Rule> rules = trainRules(discretisation, training, options, watch);
    start = StepTimings::Clock::now();
    std::string text = modelText(withoutUnusedGenes(buildModel(
        std::move(discretisation), training.classNames, std::move(classSizes), rules,
        options.maxRules)));
    watch.timings.add("model", start);
    watch.timings.print();
    return text;
}

}  // namespace

std::string trainRuleClassifier(const LabelledMatrix& training, const ClassifierOptions& options,
                                CallMonitor* monitor) {
    using namespace quorant::classifier;
    if (training.classNames.size() < 2) {
        throw ClassifierError("training needs samples of at least two classes");
    }
    if (options.maxRules < 0) {
        throw ClassifierError("the rules kept per class must be 0 (all) or more, not " +
                              std::to_string(options.maxRules));
    }
    static std::mutex oneTraining;
    std::lock_guard<std::mutex> turn(oneTraining);
    if (monitor != nullptr) monitor->startProgress();
    // The mining calls run side by side inside the training, which holds the library's
    // guard as one call does.
    std::string text;
    std::exception_ptr failure;
    bool ran = quorant::callGuard.run("trainRuleClassifier", nullptr, [&] {
        try {
            text = trainedModelText(training, options, monitor);
        } catch (...) {
            failure = std::current_exception();
        }
        return true;
    });
    // Once for the whole training, on the calling thread: the mining calls' threads free
    // their tables as they end, and trimming the heap from several of them at once only
    // makes them wait for each other.
    common::returnFreedMemory();
    if (!ran) throw MiningError("Error: trainRuleClassifier: refused while another call is running");
    if (failure != nullptr) std::rethrow_exception(failure);
    return text;
}

struct RuleClassifierModel::Model : quorant::classifier::Model {};

RuleClassifierModel RuleClassifierModel::read(const std::string& text, const std::string& name) {
    RuleClassifierModel model;
    model.model_ = std::make_shared<const Model>(Model{quorant::classifier::readModel(text, name)});
    return model;
}

const std::vector<std::string>& RuleClassifierModel::genes() const {
    return model_->discretisation.genes;
}

const std::vector<std::string>& RuleClassifierModel::classNames() const {
    return model_->classNames;
}

int RuleClassifierModel::ruleCount(int classIndex) const {
    return static_cast<int>(model_->rulesByClass.at(classIndex).size());
}

SamplePrediction RuleClassifierModel::predict(const double* values) const {
    const auto& discretisation = model_->discretisation;
    std::vector<int> items(discretisation.geneCount());
    for (int g = 0; g < discretisation.geneCount(); g++) items[g] = discretisation.item(g, values[g]);
    return quorant::classifier::predictItems(*model_, items);
}

std::string RuleClassifierModel::describeRule(int classIndex, int rule) const {
    return quorant::classifier::describeRule(*model_, model_->rulesByClass.at(classIndex).at(rule));
}

}  // namespace miners
