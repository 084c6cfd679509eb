// Technique lists as the tool reads them: codes, all, solver, none alone; anything else is refused
// with the item at fault named.
#include <gtest/gtest.h>

#include <string>

#include "engine/techniques.h"

namespace ineq {
namespace {

int switchedOn(const Switches& s) {
    int on = 0;
    for (const Technique& t : kTechniques) on += s.*t.flag == 1;
    return on;
}

TEST(TechniqueList, ReadsCodesAndNamesAndRefusesTheRest) {
    int solverCount = 0;
    for (const Technique& t : kTechniques) solverCount += t.solverRow != 0;
    struct Case {
        std::string list;
        int on;               // switches on when read; -1 when refused
        std::string unknown;  // the item named when refused
    };
    const std::string first(kTechniques[0].code), second(kTechniques[1].code);
    const Case cases[] = {
        {"all", int(kTechniques.size()), ""},
        {"solver", solverCount, ""},
        {"none", 0, ""},
        {first, 1, ""},
        {first + "," + second, 2, ""},
        {first + "," + first, 1, ""},
        {"all," + first, int(kTechniques.size()), ""},
        {"zz", -1, "zz"},
        {"", -1, ""},
        {first + ",", -1, ""},
        {"all,none", -1, "none"},
        {"none,all", -1, "none"},
        {first + ",none", -1, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.list + "'");
        Switches s;
        std::string unknown = "untouched";
        const bool read = parseTechniqueList(c.list, s, unknown);
        EXPECT_EQ(read, c.on >= 0);
        if (read) {
            EXPECT_EQ(switchedOn(s), c.on);
        } else {
            EXPECT_EQ(unknown, c.unknown);
        }
    }
}

}  // namespace
}  // namespace ineq
