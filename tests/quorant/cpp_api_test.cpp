// The C++ route: a call with a path missing is rejected where its echo reaches that path, and
// touches neither output file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_owner.h"
#include "miners/quorant.h"
#include "tests/common/test_files.h"

namespace quorant {
namespace {

// Three data rows, two of class 1 and one of class 2, match the pTrans 2 and nTrans 1 that each
// call passes.
class CppApiTest : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        writeTextFile("data.txt", "@data\n1 2 1\n1 2 3 1\n2 3 2\n");
    }
};

TEST_F(CppApiTest, MissingPathRejectsTheCallWhereTheEchoReachesIt) {
    const std::string arguments =
        "datafile: data.txt \n#classlabel: 1 \n#support: 1 \n#pTrans: 2 \n#nTrans: 1 \n"
        "#numItems: 4 \n#kValue: 1 \n";
    struct Case {
        const char* datafile;
        const char* ruleFile;
        const char* statusFile;
        std::string printed;
    };
    // The cases follow the order in which the paths are checked. A missing status file fails
    // before any banner, a missing datafile fails right after the banner, and a missing rule file
    // fails only once the whole argument echo has been printed.
    const std::vector<Case> cases = {
        {"data.txt", "rules.txt", nullptr, "\nError: statusFile: cannot read the path string\n"},
        {nullptr, "rules.txt", "status.tmp",
         "\n In C++, constructTopKRules\nError: datafile: cannot read the path string\n"},
        {"data.txt", nullptr, "status.tmp",
         "\n In C++, constructTopKRules" + arguments +
             "\nError: ruleFile: cannot read the path string\n"},
    };
    for (const Case& c : cases) {
        common::FileOwner out(std::tmpfile());
        miners::RuleGroupArguments args{c.datafile, 1, 1, 2, 1, 4, 1, c.ruleFile, c.statusFile};
        EXPECT_FALSE(miners::mineRuleGroups(args, out.get())) << c.printed;
        EXPECT_EQ(readBack(out.get()), c.printed);
        // The kept error line runs from "Error" to just before the final newline, so the last
        // character of the printed text is dropped.
        std::string kept = c.printed.substr(c.printed.find("Error"));
        EXPECT_EQ(miners::lastRuleGroupsError(), kept.substr(0, kept.size() - 1));
        // Both output files must still read back as the helper's "(none)" after every case.
        EXPECT_EQ(readTextFile("rules.txt"), "(none)");
        EXPECT_EQ(readTextFile("status.tmp"), "(none)");
    }
}

}  // namespace
}  // namespace quorant
