// Techniques that are not built yet. Each does nothing until a file of its own replaces it here.
#include "engine/engine.h"

namespace ineq {

void findHiddenPairs(Board&, Engine&) {}
void findNakedPairs(Board&, Engine&) {}
void findXWings(Board&, Engine&) {}
void quarterTurn(Board&, Engine&) {}
void turnBack(Board&, Engine&) {}
void findBivalueChains(Board&, Engine&) {}
void countChains(Board&, Engine&) {}
void findForcedNeighbours(Board&, Engine&) {}
void findForcedPartners(Board&, Engine&) {}
void pruneByRelations(Board&, Engine&) {}
void findClusters(Board&, Engine&) {}

}  // namespace ineq
