// The generator program: makes a rated puzzle at random, shows it, saves it on request.
#pragma once

#include "model/random.h"
#include "screen/screen.h"

namespace ineq {

// The whole program from graphics mode to its end; returns the exit status.
int runGenerator(Screen& s, Random& random);

}  // namespace ineq
