#include "check/check_puzzle.h"

namespace ineq {

int checkPuzzle(Board& b, Engine& e) {
    setUpFromGivens(b);
    e.previewMode = 0;
    int total = 125;
    int previous;
    do {
        previous = total;
        solveStep(b, e);
        total = candidateCount(b);
    } while (total != previous);
    evaluateBoard(b, e);
    return total;
}

CheckStatus checkStatus(const Engine& e) {
    if (e.contradiction == 1) return CheckStatus::Contradiction;
    return e.isSolved == 1 ? CheckStatus::Solved : CheckStatus::Open;
}

}  // namespace ineq
