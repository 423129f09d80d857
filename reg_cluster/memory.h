// Allocation for the run's tables, through the helpers both libraries share: a failed
// allocation prints the message of the table concerned and ends the process with its status.
#pragma once

#include "common/allocation.h"

namespace reg_cluster {

using common::allocArray;
using common::freeRows;
using common::freeTable;
using common::reserveArray;
using common::zeroAllocArray;

}  // namespace reg_cluster
