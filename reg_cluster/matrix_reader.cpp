#include "reg_cluster/matrix_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/partition_order.h"
#include "reg_cluster/run_context.h"

static const char matrixMessage[] = "Mallocation Error in ETB or min or max";
static const char indexMessage[] = "Mallocation Error in TB or PtTemp or ValTemp\n";
static const char baseDifMessage[] = "Mallocation Error in BaseDif.\n";

static FILE* openDataFile() {
    FILE* in = std::fopen(clusterRun.datafile, "r");
    if (in == nullptr) printClusterError("Error: %s: cannot open for reading\n", clusterRun.datafile);
    return in;
}

// An error line stands on a line of its own, also after an echo that did not end one.
static const char* errorLineStart(bool echoEndsLine) { return echoEndsLine ? "" : "\n"; }

// Echoes the header line by line up to and including the first line that begins with
// "@data". A line longer than the buffer is taken in pieces, and each piece counts as a
// line, both for the echo and for the test. Answers whether the marker was found;
// *echoEndsLine tells whether the echo ended a line (a last line may have no line end).
static bool skipHeader(FILE* in, char* line, int32_t lineSize, bool* echoEndsLine) {
    *echoEndsLine = true;
    while (std::fgets(line, lineSize, in) != nullptr) {
        std::printf("\n %s", line);
        size_t length = std::strlen(line);
        *echoEndsLine = length > 0 && line[length - 1] == '\n';
        if (std::strncmp(line, "@data", 5) == 0) return true;
        if (std::feof(in)) break;
    }
    printClusterError("%sError: %s: no line beginning with \"@data\"\n", errorLineStart(*echoEndsLine),
                clusterRun.datafile);
    return false;
}

// Reads one gene's values. Values are separated by a comma, white space, or a comma and
// white space, and may span lines; white space after the gene's last value is consumed.
// echoEndsLine tells whether the header's echo ended a line.
static bool readGeneValues(FILE* in, int32_t gene, float* values, bool echoEndsLine) {
    int32_t last = clusterRun.numConditions - 1;
    for (int32_t c = 0; c <= last; ++c) {
        int scanned = std::fscanf(in, c < last ? "%f," : "%f\n", &values[c]);
        if (scanned == 1) continue;
        if (scanned == EOF)
            printClusterError("%sError: %s: file ends at gene %d, condition %d; "
                        "%d genes of %d values declared\n",
                        errorLineStart(echoEndsLine), clusterRun.datafile, gene, c,
                        clusterRun.numGenes, last + 1);
        else
            printClusterError("%sError: %s: gene %d, condition %d: value cannot be read\n",
                        errorLineStart(echoEndsLine), clusterRun.datafile, gene, c);
        return false;
    }
    return true;
}

// A range of 0 or one that is not a number leaves the gene out of every cluster.
static float valueRange(const float* values, int32_t count) {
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
static bool readValues(char* line, int32_t lineSize) {
    ClusterRunContext& run = clusterRun;
    FILE* in = openDataFile();
    if (in == nullptr) return false;
    bool echoEndsLine = true;
    bool ok = skipHeader(in, line, lineSize, &echoEndsLine);
    for (int32_t g = 0; ok && g < run.numGenes; ++g) {
        run.ETB[g] =
            static_cast<float*>(allocOrExit(sizeof(float) * run.numConditions, matrixMessage, 0));
        ok = readGeneValues(in, g, run.ETB[g], echoEndsLine);
        if (ok) run.geneRange[g] = valueRange(run.ETB[g], run.numConditions);
    }
    std::fclose(in);
    return ok;
}

// Links each position j to the highest position k below it whose value lies at least the
// threshold share of the range lower. That k never decreases as j rises, so each k is
// linked once, to the first j that reaches it.
static void linkPositions(PositionEntry* positions, const int16_t* order, const float* values,
                          float range) {
    double threshold = clusterRun.regthreshold;
    int32_t lastK = -1;
    for (int32_t j = 1; j < clusterRun.numConditions; ++j) {
        double high = values[order[j]];
        int32_t k = j - 1;
        while (k >= 0 && !((high - static_cast<double>(values[order[k]])) / range >= threshold))
            --k;
        if (k > lastK) {
            positions[k].up = static_cast<int16_t>(j);
            positions[j].down = static_cast<int16_t>(k);
            lastK = k;
        }
    }
}

static void allocRegulationIndex() {
    ClusterRunContext& run = clusterRun;
    run.TB = static_cast<GeneRegulationIndex*>(
        zeroAllocOrExit(sizeof(GeneRegulationIndex) * run.numGenes, indexMessage, 0));
    for (int32_t g = 0; g < run.numGenes; ++g) {
        GeneRegulationIndex& index = run.TB[g];
        index.rank = static_cast<int16_t*>(
            allocOrExit(sizeof(int16_t) * run.numConditions, indexMessage, 0));
        index.positions = static_cast<PositionEntry*>(
            allocOrExit(sizeof(PositionEntry) * run.numConditions, indexMessage, 0));
        for (int32_t p = 0; p < run.numConditions; ++p) {
            index.positions[p].up = -1;
            index.positions[p].down = -1;
        }
    }
}

// Second pass: each gene's conditions in value order, their ranks and regulation links.
static bool indexGenes(char* line, int32_t lineSize) {
    ClusterRunContext& run = clusterRun;
    FILE* in = openDataFile();
    if (in == nullptr) return false;
    int16_t* PtTemp =
        static_cast<int16_t*>(allocOrExit(sizeof(int16_t) * run.numConditions, indexMessage, 0));
    float* ValTemp =
        static_cast<float*>(allocOrExit(sizeof(float) * run.numConditions, indexMessage, 0));
    bool echoEndsLine = true;
    bool ok = skipHeader(in, line, lineSize, &echoEndsLine);
    for (int32_t g = 0; ok && g < run.numGenes; ++g) {
        for (int32_t c = 0; c < run.numConditions; ++c) PtTemp[c] = static_cast<int16_t>(c);
        ok = readGeneValues(in, g, ValTemp, echoEndsLine);
        if (!ok) break;
        sortConditionsByValue(PtTemp, run.numConditions, ValTemp);
        GeneRegulationIndex& index = run.TB[g];
        linkPositions(index.positions, PtTemp, ValTemp, run.geneRange[g]);
        for (int32_t p = 0; p < run.numConditions; ++p) {
            index.positions[p].cond = PtTemp[p];
            index.rank[PtTemp[p]] = static_cast<int16_t>(p);
        }
    }
    std::fclose(in);
    std::free(PtTemp);
    std::free(ValTemp);
    return ok;
}

bool readMatrix() {
    ClusterRunContext& run = clusterRun;
    run.ETB =
        static_cast<float**>(zeroAllocOrExit(sizeof(float*) * run.numGenes, matrixMessage, 0));
    run.geneRange =
        static_cast<float*>(allocOrExit(sizeof(float) * run.numGenes, matrixMessage, 0));
    int32_t lineSize = 8 * run.numConditions;
    char* line = static_cast<char*>(allocOrExit(lineSize, matrixMessage, 0));
    bool ok = readValues(line, lineSize);
    if (ok) {
        allocRegulationIndex();
        ok = indexGenes(line, lineSize);
    }
    std::free(line);
    if (!ok) {
        releaseMatrix();
        return false;
    }
    run.BaseDif = static_cast<float*>(zeroAllocOrExit(
        sizeof(float) * (static_cast<size_t>(run.numGenes) + 2), baseDifMessage, 0));
    return true;
}

void releaseMatrix() {
    ClusterRunContext& run = clusterRun;
    for (int32_t g = 0; run.ETB != nullptr && g < run.numGenes; ++g) std::free(run.ETB[g]);
    for (int32_t g = 0; run.TB != nullptr && g < run.numGenes; ++g) {
        std::free(run.TB[g].rank);
        std::free(run.TB[g].positions);
    }
    std::free(run.ETB);
    std::free(run.TB);
    std::free(run.geneRange);
    std::free(run.BaseDif);
    run.ETB = nullptr;
    run.TB = nullptr;
    run.geneRange = nullptr;
    run.BaseDif = nullptr;
}

// Equal values keep the order of the shared partition scheme; a value that is not a number
// counts as greater.
void sortConditionsByValue(int16_t* idx, int32_t count, const float* values) {
    common::partitionOrder(idx, count,
                           [values](int16_t x, int16_t pivot) { return values[x] <= values[pivot]; });
}

int16_t upStep(int32_t gene, int32_t p) {
    const PositionEntry* positions = clusterRun.TB[gene].positions;
    for (; p < clusterRun.numConditions; ++p)
        if (positions[p].up != -1) return positions[p].up;
    return -1;
}

int16_t downStep(int32_t gene, int32_t p) {
    const PositionEntry* positions = clusterRun.TB[gene].positions;
    for (; p >= 0; --p)
        if (positions[p].down != -1) return positions[p].down;
    return -1;
}
