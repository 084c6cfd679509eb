// The forcing extension of the colour test: groups of three or more options of which one must hold.
// A group whose every option sees the assumed colour proves it false, and its whole colour class
// leaves the candidates; a group with one option left forces that option.
#include "engine/trial.h"

namespace ineq {

void forcingGroups(Trial& t) {
    // Candidates that see no assumed entry; a group with two of them left can do nothing.
    EntrySet open = t.candidates & ~t.seen;
    for (const EntrySet& group : kForcingGroups) {
        const EntrySet unhit = open & group;
        if (unhit.atLeastTwo()) continue;
        if (!(t.candidates & group).atLeastThree()) continue;
        if (!unhit.any()) {
            const EntrySet& falseClass = t.colourClass(t.assumedColour());
            falseClass.forEach([&](int i) { t.b.cand[(i % 25) / 5][i % 5][i / 25 + 1] = 0; });
            t.candidates &= ~falseClass;
            // Fewer candidates can force more through the signs.
            t.spreadBySigns = {};
        } else if (unhit.single()) {
            const int option = unhit.nextFrom(0);
            if (!t.assumed.has(option)) t.e.trialChanged = 1;
            t.assume(option);
        }
        open = t.candidates & ~t.seen;
    }
}

}  // namespace ineq
