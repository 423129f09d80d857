/*
 * Parses a tab-separated model text, whose lines must come in a fixed order: a format line, class
 * lines, gene lines with cut points, then for each class in turn a rules line and its rule lines,
 * then end. The parts are handed to buildModel. ModelReader reads the text once through next(),
 * which skips blank and '#' lines and counts physical lines, so every problem() names the line
 * where reading stopped. Genes are numbered in the order their lines come. Rule conditions are
 * turned into item ids through those numbers and the discretisation built from the cut points, so
 * the gene lines must come before every rule.
 */
#include "quorant/classifier/model_reader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <string_view>

#include "miners/rule_classifier.h"
#include "quorant/classifier/java_numbers.h"

namespace quorant::classifier {

namespace {

const char modelFormat[] = "miners-rule-classifier";
const char modelVersion[] = "1";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Every tab starts a new field, so two tabs in a row give an empty field and a line without a tab
// gives one field; the result is never empty.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

class ModelReader {
public:
    // The text is held by reference and must outlive the reader, as it does inside readModel.
    ModelReader(const std::string& text, const std::string& name) : text_(text), name_(name) {
        // A byte order mark that an editor put before the first line.
        if (text_.compare(0, byteOrderMark.size(), byteOrderMark) == 0) at_ = byteOrderMark.size();
    }

    Model model() {
        Fields format = next();
        // next() never returns an empty field list, so at(0) is always present, and at(1) is
        // reached only once the size is known to be 3; a wrong version is reported apart from a
        // wrong kind of file.
        if (!format || format->at(0) != "format" || format->size() != 3 ||
            format->at(1) != modelFormat) {
            throw problem(std::string("not a rule classifier model (expected 'format<TAB>") +
                          modelFormat + "<TAB>" + modelVersion + "')");
        }
        if (format->at(2) != modelVersion) {
            throw problem("model format version " + format->at(2) +
                          " is not one this build reads (" + modelVersion + ")");
        }
        std::vector<std::string> classNames, genes;
        std::vector<int> classSizes;
        std::vector<std::vector<double>> cuts;
        Fields fields = next();
        // The class loop leaves fields at the first line that is not a class line, and the gene
        // loop carries on from that line, so every class line must come before every gene line.
        for (; fields && fields->at(0) == "class"; fields = next()) {
            expectFields(*fields, 3, 3);
            if (std::count(classNames.begin(), classNames.end(), fields->at(1))) {
                throw problem("class '" + fields->at(1) + "' given twice");
            }
            classNames.push_back(fields->at(1));
            classSizes.push_back(count(fields->at(2), 1));
        }
        for (; fields && fields->at(0) == "gene"; fields = next()) {
            expectFields(*fields, 3, INT_MAX);
            if (geneNumbers_.count(fields->at(1))) {
                throw problem("gene '" + fields->at(1) + "' given twice");
            }
            // A gene's number is its position in genes and cuts, which Discretisation receives in
            // the same order; item() looks genes up by this number.
            geneNumbers_[fields->at(1)] = static_cast<int>(genes.size());
            genes.push_back(fields->at(1));
            cuts.push_back(cutPoints(*fields));
        }
        // Training on genes that do not tell the classes apart writes a model without genes
        // or rules; it predicts the most frequent training class.
        if (classNames.size() < 2) {
            throw problem("a model needs two classes or more");
        }
        Discretisation discretisation(std::move(genes), std::move(cuts));
        std::vector<Rule> rules;
        for (std::size_t c = 0; c < classNames.size(); c++) {
            // On the first pass fields is the line after the last gene; on later passes it is the
            // line read after the previous class's rules, so the rules lines must follow the class
            // order.
            expectLine(fields, "rules");
            expectFields(*fields, 3, 3);
            if (fields->at(1) != classNames[c]) {
                throw problem("expected the rules of class '" + classNames[c] + "'");
            }
            // A class may have 0 rules; its rules line is then followed directly by the next rules
            // line or end.
            int ruleCount = count(fields->at(2), 0);
            for (int r = 0; r < ruleCount; r++) {
                Fields line = next();
                expectLine(line, "rule");
                rules.push_back(rule(*line, static_cast<int>(c), discretisation));
            }
            fields = next();
        }
        expectLine(fields, "end");
        if (next()) throw problem("a line after 'end'");
        return buildModel(std::move(discretisation), std::move(classNames), std::move(classSizes),
                          rules);
    }

private:
    using Fields = std::optional<std::vector<std::string>>;

    // The next line that is not empty and no comment, split at tabs; none at the end. A line
    // ends at a line feed, a carriage return, or both, as the Java reader splits it.
    Fields next() {
        while (at_ < text_.size()) {
            std::size_t end = text_.find_first_of("\r\n", at_);
            if (end == std::string::npos) end = text_.size();
            std::string line = text_.substr(at_, end - at_);
            // A CR LF pair ends one line, not two. For a last line without a line break, end is
            // the text size and at_ moves past it, which ends the loop.
            at_ = text_.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
            lineNumber_++;
            if (!line.empty() && line[0] != '#') return splitTabs(line);
        }
        // Blank and comment lines are counted too; at the end the count moves one past the last
        // line, which is the line an early-end message names.
        lineNumber_++;
        return std::nullopt;
    }

    Rule rule(const std::vector<std::string>& fields, int classIndex,
              const Discretisation& discretisation) {
        // A rule line needs at least one condition, from the fifth field on; the second and third
        // fields are counts of 0 or more.
        expectFields(fields, 5, INT_MAX);
        std::vector<int> items;
        for (std::size_t i = 4; i < fields.size(); i++) items.push_back(item(fields[i], discretisation));
        // Sorting makes the items ascending whatever order the conditions are written in.
        std::sort(items.begin(), items.end());
        return Rule{classIndex, items, count(fields[1], 0), count(fields[2], 0)};
    }

    // A condition's bound is a cut as written: rules show a cut to 15 significant digits
    // (boundNumber), the gene line to its shortest round-trip digits.
    static bool sameBound(double cut, double read, const std::string& written) {
        // An exact match covers a bound written with shortest round-trip digits; the text match
        // covers a 15-digit bound that need not parse back to the same double.
        return cut == read || boundNumber(cut) == written;
    }

    // The item of a condition: its gene must be listed and its bounds adjacent cuts.
    int item(const std::string& condition, const Discretisation& discretisation) {
        static const std::regex pattern(R"((.+) in \((\S+), (\S+)[\])])");
        std::smatch m;
        if (!std::regex_match(condition, m, pattern)) {
            throw problem("condition '" + condition + "' is not 'GENE in (LOW, HIGH]'");
        }
        auto gene = geneNumbers_.find(m[1]);
        if (gene == geneNumbers_.end()) {
            throw problem("condition '" + condition + "': gene '" + m[1].str() +
                          "' has no gene line");
        }
        const double inf = std::numeric_limits<double>::infinity();
        // The words -inf and inf are handled here because number() rejects every non-finite value.
        double low = m[2] == "-inf" ? -inf : number(m[2]);
        double high = m[3] == "inf" ? inf : number(m[3]);
        int first = discretisation.firstItem[gene->second];
        // A gene with k cuts owns the items first to first+k. For example, with cuts 1.5 and 3 the
        // loop tries first, first+1 and first+2, and returns the one whose low and high bounds
        // both match.
        for (int item = first; item <= first + static_cast<int>(discretisation.cuts[gene->second].size());
             item++) {
            if (sameBound(discretisation.lowBound(item), low, m[2]) &&
                sameBound(discretisation.highBound(item), high, m[3])) {
                return item;
            }
        }
        throw problem("condition '" + condition + "': bounds are not adjacent cut points of '" +
                      m[1].str() + "'");
    }

    std::vector<double> cutPoints(const std::vector<std::string>& fields) {
        std::vector<double> cuts;
        for (std::size_t i = 2; i < fields.size(); i++) {
            cuts.push_back(number(fields[i]));
            // The cuts must be strictly ascending, so equal cuts fail: 1, 2, 2 stops at the third.
            if (cuts.size() > 1 && !(cuts.back() > cuts[cuts.size() - 2])) {
                throw problem("cut points of gene '" + fields[1] + "' are not ascending");
            }
        }
        return cuts;
    }

    void expectLine(const Fields& fields, const std::string& kind) {
        if (!fields) throw problem("the model ends early, expected a line '" + kind + "'");
        if (fields->at(0) != kind) {
            throw problem("expected a line '" + kind + "', found '" + fields->at(0) + "'");
        }
    }

    void expectFields(const std::vector<std::string>& fields, std::size_t least, std::size_t most) {
        if (fields.size() < least || fields.size() > most) {
            throw problem("'" + fields[0] + "' line with " + std::to_string(fields.size()) +
                          " fields");
        }
    }

    double number(const std::string& text) {
        char* end = nullptr;
        errno = 0;
        double value = std::strtod(text.c_str(), &end);
        // strtod skips leading spaces and reads inf and nan, so a leading space, empty text,
        // trailing characters and any non-finite value are each rejected here.
        if (text.empty() || *end != '\0' || !std::isfinite(value) || std::isspace(text[0])) {
            throw problem("not a number: '" + text + "'");
        }
        return value;
    }

    int count(const std::string& text, int least) {
        char* end = nullptr;
        errno = 0;
        // errno catches values outside long's range; the INT_MAX test catches longs that are wider
        // than int.
        long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno || value < least || value > INT_MAX ||
            std::isspace(text[0])) {
            throw problem("not a count: '" + text + "'");
        }
        return static_cast<int>(value);
    }

    miners::ClassifierError problem(const std::string& what) const {
        return miners::ClassifierError(name_ + ": line " + std::to_string(lineNumber_) + ": " + what);
    }

    const std::string& text_;
    std::string name_;
    std::size_t at_ = 0;
    int lineNumber_ = 0;
    std::map<std::string, int> geneNumbers_;
};

}  // namespace

Model readModel(const std::string& text, const std::string& name) {
    return ModelReader(text, name).model();
}

}  // namespace quorant::classifier
