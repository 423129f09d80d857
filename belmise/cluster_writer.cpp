#include "belmise/cluster_writer.h"

#include <cstddef>
#include <vector>

#include "common/step_codes.h"

namespace belmise {

namespace {

// Cluster lines are the bulk of a run's output; they are formatted here, each number as
// "%d " would print it, and handed to the stream in pieces; flush() hands over the last.
class LineWriter {
public:
    explicit LineWriter(FILE* out) : out_(out) {}

    void number(int32_t value) {
        if (used_ > sizeof buffer_ - 16) flush();
        char digits[12];
        int32_t count = 0;
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : value;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) buffer_[used_++] = '-';
        while (count > 0) buffer_[used_++] = digits[--count];
    }
    void text(const char* characters) {
        for (; *characters != '\0'; ++characters) {
            if (used_ == sizeof buffer_) flush();
            buffer_[used_++] = *characters;
        }
    }
    void numbersOf(const int16_t* chain) {
        for (int32_t i = 1; i <= chain[0]; ++i) {
            number(chain[i]);
            text(" ");
        }
    }
    void numbersOf(const int32_t* members) {
        for (int32_t i = 1; i <= members[0]; ++i) {
            number(members[i]);
            text(" ");
        }
    }

    void flush() {
        std::fwrite(buffer_, 1, used_, out_);
        used_ = 0;
    }

private:
    FILE* out_;
    char buffer_[4096];
    size_t used_ = 0;
};

// "c1 c2 ... (np:nn", the start of a cluster's line in both outputs.
void writeClusterHead(LineWriter* line, const int16_t* chain, const int32_t* pMembers,
                      const int32_t* nMembers) {
    line->numbersOf(chain);
    line->text("(");
    line->number(pMembers[0]);
    line->text(":");
    line->number(nMembers[0]);
}

// Appends a counted array (element 0 is the count) as its count and the steps between its
// numbers; answers the count.
template <typename Number>
size_t appendCodes(const Number* counted, std::vector<uint8_t>* codes) {
    auto count = static_cast<size_t>(counted[0]);
    size_t at = codes->size();
    codes->resize(at + common::maxStepBytes * (count + 1));
    uint8_t* start = codes->data() + at;
    uint8_t* next = start;
    common::appendStep(0, static_cast<uint32_t>(count), &next);
    uint32_t before = 0;
    for (size_t i = 1; i <= count; ++i) {
        auto number = static_cast<uint32_t>(counted[i]);
        common::appendStep(before, number, &next);
        before = number;
    }
    codes->resize(at + static_cast<size_t>(next - start));
    return count;
}

void keepCluster(FoundClusters* found, const int16_t* chain, const int32_t* pMembers,
                 const int32_t* nMembers) {
    found->chainNumbers += appendCodes(chain, &found->codes);
    found->pMemberNumbers += appendCodes(pMembers, &found->codes);
    found->nMemberNumbers += appendCodes(nMembers, &found->codes);
    ++found->clusters;
}

// Reads one counted list of codes at *at onto the end of numbers and marks where it ends.
void unpackList(const uint8_t** at, int32_t* numbers, int64_t* starts, size_t cluster) {
    int64_t first = starts[cluster];
    uint32_t count = common::readStep(0, at);
    uint32_t number = 0;
    for (uint32_t i = 0; i < count; ++i) {
        number = common::readStep(number, at);
        numbers[first + i] = static_cast<int32_t>(number);
    }
    starts[cluster + 1] = first + count;
}

// Standard output shows the chain and the two member counts; the result file adds the
// members, p-members before the semicolon.
void writeCluster(const ClusterWriter& writer, const int16_t* chain, const int32_t* pMembers,
                  const int32_t* nMembers) {
    LineWriter shown(writer.out);
    writeClusterHead(&shown, chain, pMembers, nMembers);
    shown.text(")\n");
    shown.flush();
    if (writer.found != nullptr) {
        keepCluster(writer.found, chain, pMembers, nMembers);
        return;
    }
    LineWriter line(writer.resultOut);
    writeClusterHead(&line, chain, pMembers, nMembers);
    line.text("): ");
    line.numbersOf(pMembers);
    line.text("; ");
    line.numbersOf(nMembers);
    line.text("\n");
    line.flush();
}

// Standard output keeps its fixed line; standard error tells a person at once that the
// result will not hold every cluster, and what to change.
void warnStoreFilled(FILE* to, const ClusteringArguments& args) {
    std::fprintf(to,
                 "Warning: the search stopped at the store's limit of %d clusters, so the result "
                 "holds only the clusters met first; ",
                 maxClusterCount);
    printFewerClustersAdvice(to, args);
}

}  // namespace

void unpackClusters(FoundClusters* found, miners::RegClusterList* list) {
    list->chains.resize(found->chainNumbers);
    list->pMembers.resize(found->pMemberNumbers);
    list->nMembers.resize(found->nMemberNumbers);
    for (auto* starts : {&list->chainStarts, &list->pMemberStarts, &list->nMemberStarts})
        starts->assign(found->clusters + 1, 0);
    const uint8_t* at = found->codes.data();
    for (size_t c = 0; c < found->clusters; ++c) {
        unpackList(&at, list->chains.data(), list->chainStarts.data(), c);
        unpackList(&at, list->pMembers.data(), list->pMemberStarts.data(), c);
        unpackList(&at, list->nMembers.data(), list->nMemberStarts.data(), c);
    }
    list->truncated = found->truncated;
    *found = FoundClusters();
}

void printFewerClustersAdvice(FILE* out, const ClusteringArguments& args) {
    std::fprintf(out,
                 "a larger MinGene (now %d) or MinC (now %d), or a larger regthreshold (now "
                 "%.2f), finds fewer\n",
                 args.MinGene, args.MinC, static_cast<double>(args.regthreshold));
}

void reportOffer(const ClusterWriter& writer, OfferAnswer answer, const int16_t* chain,
                 const int32_t* pMembers, const int32_t* nMembers) {
    if (answer == OfferAnswer::stored) writeCluster(writer, chain, pMembers, nMembers);
    if (answer == OfferAnswer::filled) {
        std::fputs("Maximal Cluster Number is Reached.\n", writer.out);
        if (writer.found != nullptr) writer.found->truncated = true;
        if (writer.args != nullptr)
            warnStoreFilled(writer.found != nullptr ? writer.out : stderr, *writer.args);
    }
}

void writeResultHeader(FILE* resultOut) {
    std::fputs(
        "Conditions (No. p-members: No. n-members): gene number for p-members ; gene "
        "number for p-members\n",
        resultOut);
}

}  // namespace belmise
