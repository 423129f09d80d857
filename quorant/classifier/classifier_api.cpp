// The C++ route into the rule classifier (include/miners/rule_classifier.h).
#include "miners/rule_classifier.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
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

// The searches whose rules a model pools: the options as given and, for a small training
// set, one for rules of at most 2 conditions and a wider one. A single split of a small
// cohort favours now short rules over few genes, now longer ones over more genes, each with
// its fewest exceptions; pooled, the rules of all of them vote. With hundreds of samples the
// searches agree, and one search keeps the model short.
std::vector<ClassifierOptions> searchesFor(const ClassifierOptions& options, int trainingSamples) {
    std::vector<ClassifierOptions> searches{options};
    if (trainingSamples >= options.poolBelowSamples) return searches;
    ClassifierOptions shorter = options;
    shorter.maxRuleLength = std::min(options.maxRuleLength, 2);
    ClassifierOptions wider = options;
    wider.maxGenes = std::max(100, genesFor(options, trainingSamples));
    wider.exceptions = std::max(0, options.exceptions - 1);
    wider.maxRules = 2 * options.maxRules;
    searches.push_back(shorter);
    searches.push_back(wider);
    return searches;
}

quorant::classifier::ShortRuleLimits shortRuleLimits(const ClassifierOptions& options) {
    return {options.maxRuleLength, options.rulesPerGroup, options.searchBudget, options.exceptions};
}

// Each search's model over its own genes, best rules only. Every gene's cut points are learnt
// once; searches that keep as many genes (or more than have cut points) share their mining
// calls, and differ only in the short rules drawn from the groups.
std::vector<quorant::classifier::Model> searchModels(
    const LabelledMatrix& training, const std::vector<ClassifierOptions>& searches,
    const std::vector<int>& classSizes, quorant::classifier::TrainingWatch& watch) {
    using namespace quorant::classifier;
    std::vector<int> genesPerSearch;
    for (const auto& search : searches) {
        genesPerSearch.push_back(genesFor(search, training.sampleCount));
    }
    auto start = StepTimings::Clock::now();
    GeneCuts geneCuts = learnGeneCuts(training, searches[0].cutDepth, watch.monitor);
    int genesWithCuts = static_cast<int>(geneCuts.genes.size());
    std::map<int, std::vector<std::size_t>> searchesByGenes;
    for (std::size_t s = 0; s < searches.size(); s++) {
        searchesByGenes[std::min(genesPerSearch[s], genesWithCuts)].push_back(s);
    }
    watch.timings.add("cut points", start);
    watch.miningRounds = static_cast<int>(searchesByGenes.size());
    std::vector<std::optional<Model>> models(searches.size());
    for (const auto& [genes, sharing] : searchesByGenes) {
        Discretisation discretisation = mostInformative(geneCuts, genes);
        std::vector<ShortRuleLimits> limits;
        for (std::size_t s : sharing) limits.push_back(shortRuleLimits(searches[s]));
        std::vector<std::vector<Rule>> rules =
            trainRules(discretisation, training, searches[sharing[0]], limits, watch);
        for (std::size_t i = 0; i < sharing.size(); i++) {
            models[sharing[i]].emplace(buildModel(discretisation, training.classNames, classSizes,
                                                  rules[i], searches[sharing[i]].maxRules));
        }
    }
    std::vector<Model> built;
    for (auto& model : models) built.push_back(std::move(*model));
    return built;
}

std::string trainedModelText(const LabelledMatrix& training, const ClassifierOptions& options,
                             CallMonitor* monitor) {
    using namespace quorant::classifier;
    std::vector<int> classSizes(training.classNames.size());
    for (int c : training.classOf) classSizes[c]++;
    TrainingWatch watch{monitor, {}};
    std::vector<ClassifierOptions> searches = searchesFor(options, training.sampleCount);
    std::vector<Model> models = searchModels(training, searches, classSizes, watch);
    auto start = StepTimings::Clock::now();
    // The search of most genes holds every gene of the others, with the same cut points.
    const Model& widest = *std::max_element(
        models.begin(), models.end(), [](const Model& a, const Model& b) {
            return a.discretisation.geneCount() < b.discretisation.geneCount();
        });
    Discretisation pooled = widest.discretisation;
    std::vector<Rule> rules = pooledRules(models, pooled);
    std::string text = modelText(withoutUnusedGenes(
        buildModel(std::move(pooled), training.classNames, std::move(classSizes), rules)));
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
    // Predictions mark a sample they cannot decide with the class "?".
    if (std::count(training.classNames.begin(), training.classNames.end(), "?")) {
        throw ClassifierError("class '?' is the mark of a sample without prediction; rename it");
    }
    std::vector<std::string> genes = training.genes;
    std::sort(genes.begin(), genes.end());
    auto twice = std::adjacent_find(genes.begin(), genes.end());
    if (twice != genes.end()) throw ClassifierError("gene '" + *twice + "' given twice");
    if (options.maxRules < 0) {
        throw ClassifierError("the rules kept per class must be 0 (all) or more, not " +
                              std::to_string(options.maxRules));
    }
    if (options.poolBelowSamples < 0) {
        throw ClassifierError("the training samples below which searches are pooled must be 0 "
                              "(never) or more, not " + std::to_string(options.poolBelowSamples));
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
