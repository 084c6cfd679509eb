// Techniques that are not built yet. Each does nothing until a file of its own replaces it here.
#include "engine/engine.h"

namespace ineq {

void findBivalueChains(Board&, Engine&) {}
void countChains(Board&, Engine&) {}
void findForcedNeighbours(Board&, Engine&) {}
void findForcedPartners(Board&, Engine&) {}
void findClusters(Board&, Engine&) {}

}  // namespace ineq
