// Loading a run: the data file read in one pass, its rows sorted into set aside, kept and
// dropped, the kept ones numbered, and the root table and the transposed table filled with
// them.
#pragma once

#include <optional>

#include "quorant/data_reader.h"
#include "quorant/tables.h"

namespace quorant {

// What the loader leaves for the rest of a run.
struct LoadedData {
    ItemStatistics stats;
    LoadedRows rows;
    RowHeaderTable header;     // the root table: every kept row, positive rows first
    TransposedTable rowLists;  // by frequent index, the kept rows holding each item
};

// Reads the source and numbers its rows. The data rows as read live only in here: they go
// before the caller builds the tree, the run's largest table. Answers nothing, after printing
// one error line, when the data break the call's contract.
std::optional<LoadedData> loadData(const DataSource& source);

}  // namespace quorant
