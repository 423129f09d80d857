// One call of the rule group miner for one class: the items of its groups, in the order the
// miner wrote them. The table goes to a private temporary folder, removed after the call.
#pragma once

#include <vector>

#include "miners/call_monitor.h"

namespace quorant::classifier {

// rowItems: each row's ascending item ids; rowLabels: its class; monitor: the call's own,
// which stops it. Throws miners::MiningError with the miner's error line when the call fails
// or stops. Calls in several threads run side by side: each has tables and files of its own.
std::vector<std::vector<int>> mineClassGroups(const std::vector<const std::vector<int>*>& rowItems,
                                              const std::vector<int>& rowLabels, int classIndex,
                                              int support, int kValue,
                                              miners::CallMonitor* monitor);

}  // namespace quorant::classifier
