// Techniques that are not built yet. Each does nothing until a file of its own replaces it here.
#include "engine/engine.h"

namespace ineq {

void findClusters(Board&, Engine&) {}

}  // namespace ineq
