#include "quorant/classifier/model_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "miners/rule_classifier.h"

namespace quorant::classifier {
namespace {

// The hand-worked fixture model reads back and writes out to its own bytes; a condition whose
// bounds are no adjacent cuts is refused naming its line.
TEST(ModelFile, TheFixtureModelReadsBackToItsBytes) {
    std::ifstream in(FIXTURE_DIR "/classify/expected.model");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(modelText(readModel(text.str(), "expected.model")), text.str());
    std::string damaged = text.str();
    damaged.replace(damaged.rfind("G3 in (30.5, inf)"), 17, "G3 in (31, inf)");
    try {
        readModel(damaged, "damaged.model");
        ADD_FAILURE() << "a damaged model was read";
    } catch (const miners::ClassifierError& e) {
        EXPECT_STREQ(e.what(), "damaged.model: line 20: condition 'G3 in (31, inf)': bounds are "
                               "not adjacent cut points of 'G3'");
    }
}

// An editor's byte order mark before the first line is no part of the model, and lines may
// end in CR LF or CR alone; a line after 'end' is refused.
TEST(ModelFile, AByteOrderMarkAndLineEndsOfOtherSystemsReadAndALineAfterTheEndIsRefused) {
    std::ifstream in(FIXTURE_DIR "/classify/expected.model");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(modelText(readModel("\xEF\xBB\xBF" + text.str(), "marked.model")), text.str());
    for (const char* lineEnd : {"\r\n", "\r"}) {
        std::string converted;
        for (char c : text.str()) converted += c == '\n' ? std::string(lineEnd) : std::string(1, c);
        EXPECT_EQ(modelText(readModel(converted, "converted.model")), text.str()) << lineEnd;
    }
    try {
        readModel(text.str() + "end\n", "twice.model");
        ADD_FAILURE() << "a model with a line after its end was read";
    } catch (const miners::ClassifierError& e) {
        EXPECT_STREQ(e.what(), "twice.model: line 22: a line after 'end'");
    }
}

}  // namespace
}  // namespace quorant::classifier
