#include "quorant/data_reader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/partition_order.h"
#include "common/step_codes.h"
#include "quorant/call_error.h"
#include "quorant/memory.h"

namespace quorant {

namespace {

constexpr size_t readBlockSize = 1 << 16;

constexpr int32_t maxFrequentItems = 32767;

constexpr bool isDelimiter(char c) { return c == ',' || c == ' ' || c == '\n' || c == '\r'; }

// Token characters by class, looked up once per character of the data.
enum class CharClass : uint8_t { other, delimiter, end };

struct CharClasses {
    CharClass of[256];
    constexpr CharClasses() : of() {
        for (int c = 0; c < 256; ++c) {
            of[c] = isDelimiter(static_cast<char>(c)) ? CharClass::delimiter : CharClass::other;
        }
        of[0] = CharClass::end;
    }
};
constexpr CharClasses charClasses;

CharClass classOf(char c) { return charClasses.of[static_cast<unsigned char>(c)]; }

enum class LineRead { line, tooLong, endOfFile };

// Reads one whole line into the line buffer (without its line end). A line fits when nothing
// but delimiters stands after its first lineBufferSize - 1 characters, the line end counted:
// such a rest holds no token, so dropping it changes no row.
// Answers false at the end of the file, when the block is used up and no byte is left.
bool blockHasBytes(TransactionReader& reader) {
    if (reader.blockStart < reader.blockEnd) return true;
    reader.blockStart = 0;
    reader.blockEnd = std::fread(reader.block.get(), 1, readBlockSize, reader.file.get());
    return reader.blockEnd > 0;
}

// Appends n bytes to the line as far as the line buffer goes; answers false when a byte
// beyond it is not a delimiter.
bool appendToLine(TransactionReader& reader, const char* bytes, size_t n, int32_t* length) {
    size_t room = static_cast<size_t>(lineBufferSize - 1 - *length);
    size_t taken = std::min(n, room);
    std::memcpy(reader.line.get() + *length, bytes, taken);
    *length += static_cast<int32_t>(taken);
    for (size_t i = taken; i < n; ++i) {
        if (!isDelimiter(bytes[i])) return false;
    }
    return true;
}

LineRead readLine(TransactionReader& reader) {
    if (!blockHasBytes(reader)) return LineRead::endOfFile;
    ++reader.lineNumber;
    int32_t length = 0;
    bool fits = true;
    bool ended = false;
    while (!ended && blockHasBytes(reader)) {
        const char* start = reader.block.get() + reader.blockStart;
        size_t available = reader.blockEnd - reader.blockStart;
        const void* lineEnd = std::memchr(start, '\n', available);
        ended = lineEnd != nullptr;
        size_t n = ended ? static_cast<const char*>(lineEnd) - start : available;
        fits = appendToLine(reader, start, n, &length) && fits;
        reader.blockStart += n + (ended ? 1 : 0);
    }
    reader.line[length] = '\0';
    return fits ? LineRead::line : LineRead::tooLong;
}

// The white space a token can hold: the rest of it delimits tokens.
bool isTokenWhiteSpace(char c) { return c == '\t' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Most tokens are a few digits and nothing else: those need none of the rules below, and up to
// nine digits cannot leave 32 bits. Answers false for any other token; *end is where the
// digits stop.
bool readPlainNumber(const char* token, int32_t* value, const char** end) {
    const char* p = token;
    int32_t digits = 0;
    for (; isDigit(*p) && p - token < 9; ++p) digits = digits * 10 + (*p - '0');
    *value = digits;
    *end = p;
    return p > token && classOf(*p) != CharClass::other;
}

// A token read as atoi reads it: leading white space and sign, then the digits up to the first
// other character; values beyond 32 bits saturate instead of wrapping. *end is where the
// digits stop.
int32_t readIntToken(const char* token, const char** end) {
    int32_t plain = 0;
    if (readPlainNumber(token, &plain, end)) return plain;
    constexpr int64_t beyond = int64_t{INT32_MAX} + 1;
    const char* p = token;
    while (isTokenWhiteSpace(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Once beyond 32 bits a value only saturates, so it stops growing there.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (value <= beyond) value = value * 10 + (*p - '0');
    }
    value = std::min(value, beyond);
    *end = p;
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min(value, int64_t{INT32_MAX}));
}

// Reads the next token of the line at *cursor into *value; answers false when no token is
// left.
bool nextTokenValue(const char** cursor, int32_t* value) {
    const char* p = *cursor;
    while (classOf(*p) == CharClass::delimiter) ++p;
    if (*p == '\0') return false;
    *value = readIntToken(p, &p);
    while (classOf(*p) == CharClass::other) ++p;
    *cursor = p;
    return true;
}

void forgetLastRow(TransactionReader& reader) {
    for (int32_t i = 0; i < reader.rowItemCount; ++i) reader.occurrence[reader.rowItems[i]] = 0;
    reader.rowItemCount = 0;
}

// Enters one item into the row: 0 is no item and a repeat counts once. A file's row is named
// by its line, a table's by its row number.
bool addRowItem(const DataSource& source, TransactionReader& reader, int32_t value) {
    if (value == 0) return true;
    if (value < 0 || value >= source.args->numItems) {
        bool inTable = source.table != nullptr;
        callError.print(source.out, "Error: %s: %s %d: item %d is outside 1 .. %d\n",
                       source.args->datafile, inTable ? "row" : "line",
                       inTable ? reader.rowsRead : reader.lineNumber, value,
                       source.args->numItems - 1);
        return false;
    }
    if (++reader.occurrence[value] == 1) reader.rowItems[reader.rowItemCount++] = value;
    return true;
}

// Splits the line in the buffer; every token but the last is an item, the last is the label.
// Answers false for a line without tokens, with *bad set when an item is rejected.
bool parseRow(const DataSource& source, TransactionReader& reader, bool* bad) {
    const char* cursor = reader.line.get();
    int32_t current = 0;
    if (!nextTokenValue(&cursor, &current)) return false;
    for (int32_t next = 0; nextTokenValue(&cursor, &next); current = next) {
        if (!addRowItem(source, reader, current)) {
            *bad = true;
            return false;
        }
    }
    reader.label = current;
    return true;
}

bool checkClassCounts(const DataSource& source, const ItemStatistics& stats) {
    if (stats.positiveRows == source.args->pTrans && stats.negativeRows == source.args->nTrans)
        return true;
    callError.print(source.out,
                   "Error: %s: %d rows of class %d and %d of other classes, %d and %d declared\n",
                   source.args->datafile, stats.positiveRows, source.args->classlabel,
                   stats.negativeRows, source.args->pTrans, source.args->nTrans);
    return false;
}

bool checkFrequentItemCount(const DataSource& source, const ItemStatistics& stats) {
    if (stats.frequentItemCount <= maxFrequentItems) return true;
    callError.print(source.out, "Error: %s: %d frequent items at support %d, at most %d allowed\n",
                   source.args->datafile, stats.frequentItemCount, source.args->support,
                   maxFrequentItems);
    return false;
}

void allocDataRows(const DataSource& source, DataRows& rows) {
    rows.byteCapacity = 4096;
    rows.bytes = allocBlock<uint8_t>(rows.byteCapacity);
    rows.rowStart = zeroAllocBlock<size_t>(static_cast<size_t>(totalRows(source)) + 1);
    rows.positive = zeroAllocBlock<bool>(totalRows(source));
}

// Appends the row just read as data row number row; the byte block doubles whenever the row
// might not fit.
void keepDataRow(const TransactionReader& reader, int32_t row, bool positive, DataRows& rows) {
    size_t start = rows.rowStart[row];
    size_t most = start + common::maxStepBytes * reader.rowItemCount;
    if (most > rows.byteCapacity) {
        rows.byteCapacity = std::max(most, 2 * rows.byteCapacity);
        resizeBlock(rows.bytes, rows.byteCapacity);
    }
    uint8_t* at = rows.bytes.get() + start;
    uint32_t before = 0;
    for (int32_t i = 0; i < reader.rowItemCount; ++i) {
        auto item = static_cast<uint32_t>(reader.rowItems[i]);
        common::appendStep(before, item, &at);
        before = item;
    }
    rows.rowStart[row + 1] = static_cast<size_t>(at - rows.bytes.get());
    rows.positive[row] = positive;
}

void endDataPass(TransactionReader& reader) {
    reader.file.reset();
}

// Reads and discards lines up to and including the first that begins with "@data";
// answers false when the file ends first.
bool skipToData(TransactionReader& reader) {
    // Header lines may be of any length: only their first five characters matter.
    while (readLine(reader) != LineRead::endOfFile) {
        if (std::strncmp(reader.line.get(), "@data", 5) == 0) return true;
    }
    return false;
}

}  // namespace

void allocTransactionReader(const DataSource& source, TransactionReader& reader) {
    reader.file.reset();
    reader.block = common::allocBlock<char>(readBlockSize);
    reader.blockStart = reader.blockEnd = 0;
    reader.line = common::allocBlock<char>(lineBufferSize);
    reader.occurrence = common::zeroAllocBlock<int32_t>(source.args->numItems);
    reader.rowItems = common::allocBlock<int32_t>(source.args->numItems);
    reader.rowItemCount = 0;
    reader.label = 0;
    reader.lineNumber = 0;
    reader.rowsRead = 0;
}

bool beginDataPass(const DataSource& source, TransactionReader& reader) {
    reader.file = common::openFile(source.args->datafile, "r");
    if (reader.file == nullptr) {
        callError.print(source.out, "Error: %s: cannot open for reading\n", source.args->datafile);
        return false;
    }
    reader.blockStart = reader.blockEnd = 0;
    reader.lineNumber = 0;
    reader.rowsRead = 0;
    forgetLastRow(reader);
    if (skipToData(reader)) return true;
    callError.print(source.out, "Error: %s: no line beginning with \"@data\"\n",
                   source.args->datafile);
    endDataPass(reader);
    return false;
}

bool readDataRow(const DataSource& source, TransactionReader& reader) {
    forgetLastRow(reader);
    for (;;) {
        LineRead read = readLine(reader);
        if (read == LineRead::endOfFile) {
            callError.print(source.out, "Error: %s: %d data rows, %d declared\n",
                           source.args->datafile, reader.rowsRead, totalRows(source));
            return false;
        }
        if (read == LineRead::tooLong) {
            callError.print(source.out, "Error: %s: line %d is longer than %d characters\n",
                           source.args->datafile, reader.lineNumber, lineBufferSize - 1);
            return false;
        }
        bool bad = false;
        if (parseRow(source, reader, &bad)) break;
        if (bad) return false;
    }
    ++reader.rowsRead;
    return true;
}

namespace {

// Reads the next row of the source's table in memory as readDataRow reads a line; the call
// counted its rows, so there is one.
bool readTableRow(const DataSource& source, TransactionReader& reader) {
    const miners::TransactionTable& table = *source.table;
    forgetLastRow(reader);
    int32_t row = reader.rowsRead;
    int64_t end = table.rowStarts[row + 1];
    if (end < table.rowStarts[row]) {
        callError.print(source.out, "Error: %s: row %d: its items end before they start\n",
                       source.args->datafile, row);
        return false;
    }
    for (int64_t i = table.rowStarts[row]; i < end; ++i) {
        if (!addRowItem(source, reader, table.items[i])) return false;
    }
    reader.label = table.labels[row];
    ++reader.rowsRead;
    return true;
}

bool readRowsAndSupports(const DataSource& source, TransactionReader& reader, ItemStatistics& stats,
                         DataRows& rows) {
    stats.positiveRows = 0;
    stats.negativeRows = 0;
    bool (*readRow)(const DataSource&, TransactionReader&) =
        source.table != nullptr ? readTableRow : readDataRow;
    for (int32_t row = 0; row < totalRows(source); ++row) {
        if (!readRow(source, reader)) return false;
        bool positive = reader.label == source.args->classlabel;
        int32_t* support = positive ? stats.itemPosSupport.get() : stats.itemNegSupport.get();
        for (int32_t i = 0; i < reader.rowItemCount; ++i) ++support[reader.rowItems[i]];
        ++(positive ? stats.positiveRows : stats.negativeRows);
        keepDataRow(reader, row, positive, rows);
    }
    return true;
}

void selectFrequentItems(const miners::RuleGroupArguments& args, ItemStatistics& stats) {
    int32_t numItems = args.numItems;
    stats.frequentIndex = allocBlock<int32_t>(numItems);
    stats.frequentItems = allocBlock<int32_t>(numItems);
    int32_t count = 0;
    for (int32_t v = 0; v < numItems; ++v) {
        stats.frequentIndex[v] = -1;
        if (stats.itemPosSupport[v] >= args.support) {
            stats.frequentIndex[v] = count;
            stats.frequentItems[count++] = v;
        }
    }
    stats.frequentItemCount = count;
}

}  // namespace

void orderItemsByConfidence(int32_t* itemOrder, int32_t n, const int32_t* itemPosSupport,
                            const int32_t* itemNegSupport) {
    common::partitionOrder(itemOrder, n, [&](int32_t x, int32_t p) {
        double cx = itemConfidence(itemPosSupport[x], itemNegSupport[x]);
        double cp = itemConfidence(itemPosSupport[p], itemNegSupport[p]);
        return cx > cp || (cx == cp && itemPosSupport[x] >= itemPosSupport[p]);
    });
}

bool readDataFile(const DataSource& source, TransactionReader& reader, ItemStatistics& stats,
                  DataRows& rows) {
    stats.itemPosSupport = zeroAllocBlock<int32_t>(source.args->numItems);
    stats.itemNegSupport = zeroAllocBlock<int32_t>(source.args->numItems);
    allocDataRows(source, rows);
    if (source.table == nullptr && !beginDataPass(source, reader)) return false;
    bool counted = readRowsAndSupports(source, reader, stats, rows);
    endDataPass(reader);
    if (!counted || !checkClassCounts(source, stats)) return false;
    selectFrequentItems(*source.args, stats);
    if (!checkFrequentItemCount(source, stats)) return false;
    int32_t n = stats.frequentItemCount;
    stats.itemOrder = allocBlock<int32_t>(n);
    std::memcpy(stats.itemOrder.get(), stats.frequentItems.get(), sizeof(int32_t) * n);
    orderItemsByConfidence(stats.itemOrder.get(), n, stats.itemPosSupport.get(),
                           stats.itemNegSupport.get());
    return true;
}

}  // namespace quorant
