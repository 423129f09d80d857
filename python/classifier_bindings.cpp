// The rule classifier's C++ core in the module miners._engines: training from a labelled
// matrix into the model file's text, and a model read from that text that predicts samples
// and describes its rules. Training runs watched as the module's searches are (a
// KeyboardInterrupt stops it) and takes its turn with the rule group searches of the module
// (both run the rule group miner, one call at a time in a process); prediction runs without
// the lock on any thread.
#include "classifier_bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <string>
#include <utility>
#include <vector>

#include "miners/rule_classifier.h"
#include "watched_call.h"

namespace py = pybind11;

namespace {

// The options as the package names them; a name it does not know is an error.
miners::ClassifierOptions classifierOptions(const py::dict& given) {
    miners::ClassifierOptions options;
    for (const auto& [key, value] : given) {
        std::string name = py::str(key);
        if (name == "support") options.supportShare = value.cast<double>();
        else if (name == "k") options.kValue = value.cast<int>();
        else if (name == "max_rule_length") options.maxRuleLength = value.cast<int>();
        else if (name == "rules_per_group") options.rulesPerGroup = value.cast<int>();
        else if (name == "search_budget") options.searchBudget = value.cast<int>();
        else if (name == "exceptions") options.exceptions = value.cast<int>();
        else if (name == "max_genes") options.maxGenes = value.cast<int>();
        else if (name == "cut_depth") options.cutDepth = value.cast<int>();
        else if (name == "rows_per_call") options.rowsPerCall = value.cast<int>();
        else if (name == "max_rules") options.maxRules = value.cast<int>();
        else if (name == "outside_rows_per_call") options.outsideRowsPerCall = value.cast<int>();
        else if (name == "pool_below") options.poolBelowSamples = value.cast<int>();
        else throw py::value_error("unknown classifier option " + name);
    }
    return options;
}

// Trains on a C-ordered float64 matrix of genes x samples (NaN: missing). Answers a dict with
// the model text, or an empty text and the error line of a mining call the miner rejected.
// Bad input raises ValueError.
py::dict trainClassifier(py::array_t<double, py::array::c_style> values,
                         std::vector<std::string> genes,
                         py::array_t<int, py::array::c_style> classOf,
                         std::vector<std::string> classNames, const py::dict& options,
                         std::timed_mutex* ruleGroupQueue) {
    if (values.ndim() != 2 || static_cast<size_t>(values.shape(0)) != genes.size() ||
        classOf.ndim() != 1 || classOf.shape(0) != values.shape(1)) {
        throw py::value_error("values must be genes x samples, one class per sample");
    }
    miners::LabelledMatrix training;
    training.genes = std::move(genes);
    training.sampleCount = static_cast<int>(values.shape(1));
    training.values.assign(values.data(), values.data() + values.size());
    training.classOf.assign(classOf.data(), classOf.data() + classOf.size());
    training.classNames = std::move(classNames);
    for (int c : training.classOf) {
        if (c < 0 || c >= static_cast<int>(training.classNames.size())) {
            throw py::value_error("a class index is out of range");
        }
    }
    miners::ClassifierOptions chosen = classifierOptions(options);
    py::dict answer;
    std::string model, error;
    try {
        miners::CallMonitor monitor;
        auto queued = takeQueue(ruleGroupQueue);
        runWatched(
            [&] {
                try {
                    model = miners::trainRuleClassifier(training, chosen, &monitor);
                    return true;
                } catch (const miners::TrainingCancelled&) {
                    return false;
                }
            },
            &monitor, py::none());
    } catch (const miners::MiningError& rejected) {
        error = rejected.what();
    } catch (const miners::ClassifierError& bad) {
        throw py::value_error(bad.what());
    }
    answer["model"] = py::bytes(model);
    answer["error"] = error;
    return answer;
}

// Predicts the rows of a C-ordered float64 matrix of samples x model genes. Answers the
// predicted class indexes, the per-class scores (samples x classes) and the model genes
// without a value per sample.
py::tuple predictSamples(const miners::RuleClassifierModel& model,
                         py::array_t<double, py::array::c_style> values) {
    py::ssize_t genes = static_cast<py::ssize_t>(model.genes().size());
    py::ssize_t classes = static_cast<py::ssize_t>(model.classNames().size());
    if (values.ndim() != 2 || values.shape(1) != genes) {
        throw py::value_error("values must be samples x the model's " + std::to_string(genes) +
                              " genes");
    }
    py::ssize_t samples = values.shape(0);
    py::array_t<int> predicted(samples);
    py::array_t<double> scores({samples, classes});
    py::array_t<int> missing(samples);
    const double* in = values.data();
    int* out = predicted.mutable_data();
    double* score = scores.mutable_data();
    int* lacking = missing.mutable_data();
    {
        py::gil_scoped_release release;
        for (py::ssize_t s = 0; s < samples; s++) {
            miners::SamplePrediction p = model.predict(in + s * genes);
            out[s] = p.predictedClass;
            lacking[s] = p.missingGenes;
            for (py::ssize_t c = 0; c < classes; c++) score[s * classes + c] = p.scores[c];
        }
    }
    return py::make_tuple(predicted, scores, missing);
}

}  // namespace

void bindClassifier(py::module& module, std::timed_mutex* ruleGroupQueue) {
    module.def(
        "train_classifier",
        [ruleGroupQueue](py::array_t<double, py::array::c_style> values,
                         std::vector<std::string> genes,
                         py::array_t<int, py::array::c_style> classOf,
                         std::vector<std::string> classNames, const py::dict& options) {
            return trainClassifier(values, std::move(genes), classOf, std::move(classNames),
                                   options, ruleGroupQueue);
        },
        py::arg("values"), py::arg("genes"), py::arg("class_of"), py::arg("class_names"),
        py::arg("options"),
        "Trains the rule classifier on a genes x samples matrix; answers the model file's text.");
    py::class_<miners::RuleClassifierModel>(
        module, "ClassifierModel", "A trained rule classifier, read from its model file's text.")
        .def_static(
            "read",
            [](const std::string& text, const std::string& name) {
                try {
                    return miners::RuleClassifierModel::read(text, name);
                } catch (const miners::ClassifierError& bad) {
                    throw py::value_error(bad.what());
                }
            },
            py::arg("text"), py::arg("name"),
            "Reads a model file's text; ValueError names the line.")
        .def_property_readonly("genes", &miners::RuleClassifierModel::genes)
        .def_property_readonly("class_names", &miners::RuleClassifierModel::classNames)
        .def("rule_count", &miners::RuleClassifierModel::ruleCount, py::arg("class_index"))
        .def("describe_rule", &miners::RuleClassifierModel::describeRule, py::arg("class_index"),
             py::arg("rule"))
        .def("predict", &predictSamples, py::arg("values"),
             "Predicts samples x model genes: (class indexes, scores, missing genes).");
}
