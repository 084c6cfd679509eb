// The four switches that shape the colour test, for the tests that try it in their combinations.
#pragma once

#include <vector>

#include "engine/techniques.h"

namespace ineq::test {

struct ColourSwitches {
    Int mc = 0, nl = 0, ac = 0, fc = 0;
};

// An engine with these switches on and every other off.
inline Engine colourEngine(ColourSwitches s) {
    Engine e;
    e.useMC = s.mc;
    e.useNL = s.nl;
    e.useAC = s.ac;
    e.useFC = s.fc;
    return e;
}

// The techniques whose previews show the colour test's pattern under these switches: each of
// mc, nl and ac that is on.
inline std::vector<TechniqueId> colourPreviews(ColourSwitches s) {
    std::vector<TechniqueId> ids;
    if (s.mc == 1) ids.push_back(TechniqueId::MC);
    if (s.nl == 1) ids.push_back(TechniqueId::NL);
    if (s.ac == 1) ids.push_back(TechniqueId::AC);
    return ids;
}

}  // namespace ineq::test
