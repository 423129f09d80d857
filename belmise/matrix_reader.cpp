#include "belmise/matrix_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/file_owner.h"
#include "common/partition_order.h"
#include "belmise/call_error.h"
#include "belmise/memory.h"
#include "belmise/value_scanner.h"

namespace belmise {

namespace {

constexpr common::OutOfMemory matrixMessage{"Mallocation Error in ETB or min or max", 0};
constexpr common::OutOfMemory indexMessage{"Mallocation Error in TB or PtTemp or ValTemp\n", 0};

// One pass over the data file: the arguments it is read with and the buffer for header
// lines, whose size is part of how the header is echoed.
struct MatrixPass {
    const ClusteringArguments& args;
    FILE* out;  // where the header is echoed and errors are printed
    char* line;  // lineSize bytes, owned by readMatrix
    int32_t lineSize;
    common::FileOwner in;
    bool echoEndsLine;  // whether the header's echo ended a line
};

bool openDataFile(MatrixPass* pass) {
    pass->in = common::openFile(pass->args.datafile, "r");
    if (pass->in == nullptr)
        callError.print(pass->out, "Error: %s: cannot open for reading\n", pass->args.datafile);
    return pass->in != nullptr;
}

// An error line stands on a line of its own, also after an echo that did not end one.
const char* errorLineStart(const MatrixPass& pass) { return pass.echoEndsLine ? "" : "\n"; }

// Echoes the header line by line up to and including the first line that begins with
// "@data". A line longer than the buffer is taken in pieces, and each piece counts as a
// line, both for the echo and for the test. Answers whether the marker was found; a last
// line may have no line end, which echoEndsLine remembers.
bool skipHeader(MatrixPass* pass) {
    pass->echoEndsLine = true;
    while (std::fgets(pass->line, pass->lineSize, pass->in.get()) != nullptr) {
        std::fprintf(pass->out, "\n %s", pass->line);
        size_t length = std::strlen(pass->line);
        pass->echoEndsLine = length > 0 && pass->line[length - 1] == '\n';
        if (std::strncmp(pass->line, "@data", 5) == 0) return true;
        if (std::feof(pass->in.get())) break;
    }
    callError.print(pass->out, "%sError: %s: no line beginning with \"@data\"\n",
                    errorLineStart(*pass), pass->args.datafile);
    return false;
}

// Reads one gene's values. Values are separated by a comma, white space, or a comma and
// white space, and may span lines; white space after the gene's last value is consumed.
bool readGeneValues(const MatrixPass& pass, ValueScanner* scanner, int32_t gene, float* values) {
    const ClusteringArguments& args = pass.args;
    int32_t last = args.numConditions - 1;
    for (int32_t c = 0; c <= last; ++c) {
        int scanned = scanValue(scanner, &values[c], c == last);
        if (scanned == 1) continue;
        if (scanned == EOF)
            callError.print(pass.out,
                            "%sError: %s: file ends at gene %d, condition %d; "
                            "%d genes of %d values declared\n",
                            errorLineStart(pass), args.datafile, gene, c, args.numGenes, last + 1);
        else
            callError.print(pass.out, "%sError: %s: gene %d, condition %d: value cannot be read\n",
                            errorLineStart(pass), args.datafile, gene, c);
        return false;
    }
    return true;
}

// A range of 0 or one that is not a number leaves the gene out of every cluster.
float valueRange(const float* values, int32_t count) {
    float low = values[0];
    float high = values[0];
    for (int32_t c = 1; c < count; ++c) {
        if (values[c] < low) low = values[c];
        if (values[c] > high) high = values[c];
    }
    return high - low;
}

// First pass: the values of every gene and its range. Rows are allocated as their genes
// are read, so a file shorter than declared stops before the whole table is made.
bool readValues(MatrixPass* pass, ExpressionMatrix* matrix) {
    if (!openDataFile(pass)) return false;
    bool ok = skipHeader(pass);
    ValueScanner scanner(pass->in.get());
    for (int32_t g = 0; ok && g < matrix->numGenes; ++g) {
        float* row = matrix->values[g] = allocArray<float>(matrix->numConditions, matrixMessage);
        ok = readGeneValues(*pass, &scanner, g, row);
        if (ok) matrix->geneRange[g] = valueRange(row, matrix->numConditions);
    }
    pass->in.reset();
    return ok;
}

// Links each position j to the highest position k below it whose value lies at least the
// threshold share of the range lower. That k never decreases as j rises, so each k is
// linked once, to the first j that reaches it, and one pass finds them all: values rise
// with the position, so the test holds for every position up to k. (Values that are not
// numbers stand last and pass no test, which leaves their positions unlinked.) Each
// position keeps the link a step up from it meets first: its own or that of the next
// linked position above.
void linkPositions(PositionEntry* positions, const int16_t* conditionOrder, const float* values,
                   int32_t numConditions, float range, double threshold) {
    for (int32_t p = 0; p < numConditions; ++p) {
        positions[p].stepUp = -1;
        positions[p].stepDown = -1;
    }
    auto farEnoughBelow = [&](int32_t j, int32_t k) {
        double high = values[conditionOrder[j]];
        return (high - static_cast<double>(values[conditionOrder[k]])) / range >= threshold;
    };
    int32_t lastK = -1;
    for (int32_t j = 1; j < numConditions; ++j) {
        int32_t k = lastK;
        while (k + 1 < j && farEnoughBelow(j, k + 1)) ++k;
        if (k > lastK) {
            positions[k].stepUp = static_cast<int16_t>(j);
            positions[j].stepDown = static_cast<int16_t>(k);
            lastK = k;
        }
    }
    for (int32_t p = numConditions - 2; p >= 0; --p)
        if (positions[p].stepUp == -1) positions[p].stepUp = positions[p + 1].stepUp;
    for (int32_t p = 1; p < numConditions; ++p)
        if (positions[p].stepDown == -1) positions[p].stepDown = positions[p - 1].stepDown;
}

void allocValueOrder(ExpressionMatrix* matrix) {
    size_t numConditions = static_cast<size_t>(matrix->numConditions);
    size_t cells = static_cast<size_t>(matrix->numGenes) * numConditions;
    matrix->valueOrder = allocBlock<GeneRegulationIndex>(matrix->numGenes, indexMessage);
    matrix->rankBlock = allocBlock<int16_t>(cells, indexMessage);
    matrix->positionBlock = allocBlock<PositionEntry>(cells, indexMessage);
    for (int32_t g = 0; g < matrix->numGenes; ++g) {
        matrix->valueOrder[g].rank = matrix->rankBlock.get() + g * numConditions;
        matrix->valueOrder[g].positions = matrix->positionBlock.get() + g * numConditions;
    }
}

// Puts each gene's conditions in value order, with their ranks and regulation links, from
// the values already in the matrix, into its allocated value order.
void indexGenes(ExpressionMatrix* matrix, float regthreshold) {
    int32_t numConditions = matrix->numConditions;
    Block<int16_t> order = allocBlock<int16_t>(numConditions, indexMessage);
    int16_t* conditionOrder = order.get();
    for (int32_t g = 0; g < matrix->numGenes; ++g) {
        for (int32_t c = 0; c < numConditions; ++c) conditionOrder[c] = static_cast<int16_t>(c);
        const float* geneValues = matrix->values[g];
        sortConditionsByValue(conditionOrder, numConditions, geneValues);
        GeneRegulationIndex& index = matrix->valueOrder[g];
        linkPositions(index.positions, conditionOrder, geneValues, numConditions,
                      matrix->geneRange[g], regthreshold);
        for (int32_t p = 0; p < numConditions; ++p) {
            index.positions[p].cond = conditionOrder[p];
            index.rank[conditionOrder[p]] = static_cast<int16_t>(p);
        }
    }
}

// Second pass: the header is echoed once more before the genes are indexed from the values
// the first pass read.
bool echoHeaderAgain(MatrixPass* pass) {
    if (!openDataFile(pass)) return false;
    bool ok = skipHeader(pass);
    pass->in.reset();
    return ok;
}

ExpressionMatrix emptyMatrix(const ClusteringArguments& args) {
    ExpressionMatrix matrix;
    matrix.numGenes = args.numGenes;
    matrix.numConditions = args.numConditions;
    matrix.values = emptyRowTable<float>(args.numGenes, matrixMessage);
    matrix.geneRange = allocBlock<float>(args.numGenes, matrixMessage);
    return matrix;
}

}  // namespace

// The matrix is built apart and handed over whole, so that a caller never holds half of one.
bool readMatrix(const ClusteringArguments& args, FILE* out, ExpressionMatrix* matrix) {
    ExpressionMatrix read = emptyMatrix(args);
    int32_t lineSize = 8 * args.numConditions;
    Block<char> line = allocBlock<char>(lineSize, matrixMessage);
    MatrixPass pass{args, out, line.get(), lineSize, nullptr, true};
    bool ok = readValues(&pass, &read);
    if (ok) {
        allocValueOrder(&read);
        ok = echoHeaderAgain(&pass);
    }
    if (ok) {
        indexGenes(&read, args.regthreshold);
        *matrix = std::move(read);
    }
    return ok;
}

// Each value is rounded to float, as reading its text would round it.
void matrixFromValues(const ClusteringArguments& args, const double* values,
                      ExpressionMatrix* matrix) {
    ExpressionMatrix built = emptyMatrix(args);
    size_t numConditions = static_cast<size_t>(args.numConditions);
    for (int32_t g = 0; g < built.numGenes; ++g) {
        const double* geneValues = values + static_cast<size_t>(g) * numConditions;
        float* row = built.values[g] = allocArray<float>(built.numConditions, matrixMessage);
        for (size_t c = 0; c < numConditions; ++c) row[c] = static_cast<float>(geneValues[c]);
        built.geneRange[g] = valueRange(row, built.numConditions);
    }
    allocValueOrder(&built);
    indexGenes(&built, args.regthreshold);
    *matrix = std::move(built);
}

// Equal values keep the order of the shared partition scheme; a value that is not a number
// counts as greater.
void sortConditionsByValue(int16_t* conditions, int32_t count, const float* values) {
    common::partitionOrder(conditions, count, [values](int16_t x, int16_t pivot) {
        return values[x] <= values[pivot];
    });
}

}  // namespace belmise
