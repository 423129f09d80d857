// The Python module miners._engines: both miners' C++ calls, run on a thread of their own
// while the calling thread, without the interpreter lock, waits for them. Every tenth of a
// second the waiting thread takes the lock to hand the progress to a callback and to run
// the interpreter's signal handlers; a KeyboardInterrupt asks the search to stop through
// its monitor, waits for it to end, and is raised. One search per miner runs at a time in a
// process: later calls queue for it. The engines' printed lines are captured, never shown.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "classifier_bindings.h"
#include "common/captured_lines.h"
#include "watched_call.h"
#include "miners/belmise.h"
#include "miners/quorant.h"

namespace py = pybind11;

namespace {

using namespace std::chrono_literals;

constexpr auto pollInterval = 100ms;

py::str printedLines(common::CapturedLines& log) {
    std::string_view text = log.text();
    return py::str(text.data(), text.size());
}

// Hands the monitor's progress to the caller's callback, when there is one.
void reportProgress(const py::object& progress, const miners::CallMonitor& monitor) {
    if (progress.is_none()) return;
    miners::CallProgress now = monitor.progress();
    progress(now.done, now.total, now.found);
}

// Runs the interpreter's signal handlers; on an exception they raise (KeyboardInterrupt),
// asks the search to stop and keeps the exception to raise once the search has ended.
bool signalRaised(miners::CallMonitor* monitor) {
    if (PyErr_CheckSignals() == 0) return false;
    monitor->requestCancel();
    return true;
}

}  // namespace

// Takes the miner's queue, waiting without the interpreter lock and running the signal
// handlers meanwhile, so that a caller waiting behind another search can still be stopped.
std::unique_lock<std::timed_mutex> takeQueue(std::timed_mutex* queue) {
    std::unique_lock<std::timed_mutex> lock(*queue, std::defer_lock);
    for (;;) {
        {
            py::gil_scoped_release release;
            if (lock.try_lock_for(pollInterval)) return lock;
        }
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }
}

// Runs the search on a thread of its own and waits for it as the file's head says. The
// thread has always ended when this returns or raises.
bool runWatched(const std::function<bool()>& search, miners::CallMonitor* monitor,
                const py::object& progress) {
    std::future<bool> done = std::async(std::launch::async, search);
    bool interrupted = false;
    for (;;) {
        bool finished;
        {
            py::gil_scoped_release release;
            finished = done.wait_for(pollInterval) == std::future_status::ready;
        }
        if (finished) break;
        if (!interrupted) interrupted = signalRaised(monitor);
        if (!interrupted) {
            try {
                reportProgress(progress, *monitor);
            } catch (...) {
                monitor->requestCancel();
                py::gil_scoped_release release;
                done.wait();
                throw;
            }
        }
    }
    bool answer = done.get();
    if (interrupted) throw py::error_already_set();
    if (answer) reportProgress(progress, *monitor);
    return answer;
}

namespace {

// A vector handed to Python as a numpy array that owns it, without a copy.
template <typename Number>
py::array_t<Number> arrayOwning(std::vector<Number>&& numbers) {
    auto* owned = new std::vector<Number>(std::move(numbers));
    py::capsule owner(owned, [](void* vector) { delete static_cast<std::vector<Number>*>(vector); });
    return py::array_t<Number>(static_cast<py::ssize_t>(owned->size()), owned->data(), owner);
}

// A flat list of lists as the pair (numbers, starts) of arrays.
py::tuple flatLists(std::vector<int32_t>&& numbers, std::vector<int64_t>&& starts) {
    return py::make_tuple(arrayOwning(std::move(numbers)), arrayOwning(std::move(starts)));
}

std::timed_mutex regClusterQueue;
std::timed_mutex ruleGroupQueue;

// The reg-clusters of a C-ordered float64 matrix (genes x conditions). Answers a dict with
// the count (-1: rejected), the error line, the log, truncated and the chains, p-members and
// n-members, each as a pair (numbers, starts).
py::dict mineRegClusters(py::array_t<double, py::array::c_style> values, double regthreshold,
                         int minGenes, int minConditions, double epsilon, int threads,
                         const py::object& progress) {
    if (values.ndim() != 2) throw py::value_error("values must be a 2-D array");
    miners::CallMonitor monitor;
    miners::RegClusterMatrixArguments args{
        values.data(), static_cast<int>(values.shape(0)), static_cast<int>(values.shape(1)),
        regthreshold,  minGenes, minConditions, epsilon, threads, &monitor};
    miners::RegClusterList found;
    common::CapturedLines log;
    int count = -1;
    std::string error;
    {
        auto queued = takeQueue(&regClusterQueue);
        runWatched(
            [&] {
                count = miners::mineRegClusters(args, &found, log.file());
                error = miners::lastRegClustersError();
                return count >= 0;
            },
            &monitor, progress);
    }
    py::dict answer;
    answer["count"] = count;
    answer["error"] = error;
    answer["log"] = printedLines(log);
    answer["truncated"] = found.truncated;
    answer["chains"] = flatLists(std::move(found.chains), std::move(found.chainStarts));
    answer["p_members"] = flatLists(std::move(found.pMembers), std::move(found.pMemberStarts));
    answer["n_members"] = flatLists(std::move(found.nMembers), std::move(found.nMemberStarts));
    return answer;
}

using IntArray = py::array_t<int32_t, py::array::c_style>;
using StartArray = py::array_t<int64_t, py::array::c_style>;

// The table the arrays hold (the items of row r are items[row_starts[r]:row_starts[r + 1]],
// its class labels[r]), or ValueError when they do not make one.
miners::TransactionTable tableOf(const IntArray& items, const StartArray& rowStarts,
                                 const IntArray& labels) {
    if (items.ndim() != 1 || rowStarts.ndim() != 1 || labels.ndim() != 1)
        throw py::value_error("items, row_starts and labels must be 1-D arrays");
    if (rowStarts.size() != labels.size() + 1)
        throw py::value_error("row_starts must have one entry more than labels");
    if (labels.size() > INT32_MAX) throw py::value_error("labels: more rows than the engine takes");
    const int64_t* starts = rowStarts.data();
    bool rising = std::is_sorted(starts, starts + rowStarts.size());
    if (!rising || starts[0] < 0 || starts[labels.size()] > items.size())
        throw py::value_error("row_starts must rise within the items");
    return {items.data(), starts, labels.data(), static_cast<int32_t>(labels.size())};
}

// The rule groups of a transaction table in memory, appended to the rule and status files.
// Answers a dict with ok, the error line and the log.
py::dict mineRuleGroups(const IntArray& items, const StartArray& rowStarts, const IntArray& labels,
                        int classLabel, int support, int numItems, int k,
                        const std::string& ruleFile, const std::string& statusFile,
                        const py::object& progress) {
    miners::CallMonitor monitor;
    miners::RuleGroupTableArguments args{tableOf(items, rowStarts, labels),
                                         classLabel,
                                         support,
                                         numItems,
                                         k,
                                         ruleFile.c_str(),
                                         statusFile.c_str(),
                                         &monitor};
    common::CapturedLines log;
    bool ok = false;
    std::string error;
    {
        auto queued = takeQueue(&ruleGroupQueue);
        runWatched(
            [&] {
                ok = miners::mineRuleGroups(args, log.file());
                error = miners::lastRuleGroupsError();
                return ok;
            },
            &monitor, progress);
    }
    py::dict answer;
    answer["ok"] = ok;
    answer["error"] = error;
    answer["log"] = printedLines(log);
    return answer;
}

}  // namespace

PYBIND11_MODULE(_engines, module) {
    module.doc() =
        "The two miners' C++ calls and the rule classifier. Use the functions and classes "
        "of the package miners; this module is what they call.";
    module.def("mine_reg_clusters", &mineRegClusters, py::arg("values"),
               py::arg("regthreshold"), py::arg("min_genes"), py::arg("min_conditions"),
               py::arg("epsilon"), py::arg("threads"), py::arg("progress") = py::none(),
               "Mines the reg-clusters of a C-ordered float64 matrix, genes by conditions.");
    module.def("mine_rule_groups", &mineRuleGroups, py::arg("items"), py::arg("row_starts"),
               py::arg("labels"), py::arg("class_label"), py::arg("support"),
               py::arg("num_items"), py::arg("k"), py::arg("rule_file"),
               py::arg("status_file"), py::arg("progress") = py::none(),
               "Mines the top-k covering rule groups of a transaction table in memory (the "
               "items of row r are items[row_starts[r]:row_starts[r + 1]], its class "
               "labels[r]) into the two output files.");
    bindClassifier(module, &ruleGroupQueue);
}
