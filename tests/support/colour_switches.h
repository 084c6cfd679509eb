// The four switches that shape the colour test, for the tests that try it in their combinations.
#pragma once

#include "engine/engine.h"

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

}  // namespace ineq::test
