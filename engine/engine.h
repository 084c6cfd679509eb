// The solving engine: one run of logical steps on a board, preview or apply.
#pragma once

#include "engine/finding.h"
#include "engine/masks.h"
#include "model/board.h"

namespace ineq {

// Told what a run does, for a worded trace. A run without an observer pays one test per step.
struct EngineObserver {
    // A digit entered by the singles step: hidden (the only place in a line) or naked (the only candidate).
    virtual void entered(int col, int row, int digit, bool hidden) = 0;
    // A candidate excluded by a step: the code of its technique ("bounds" for the sign pruning), found
    // as a mark that the apply run then commits, or removed by the pruning at once.
    virtual void excluded(const char* technique, int col, int row, int digit) = 0;
    virtual ~EngineObserver() = default;
};

// The techniques by name, in the order of the technique table's rows (engine/techniques.h): each
// name makes its switch (useCC) and its id (TechniqueId::CC). A new technique is one more name here.
#define INEQ_TECHNIQUE_NAMES(X) X(CC) X(NP) X(HP) X(XW) X(CH) X(II) X(LC) X(MC) X(NL) X(AC) X(FC) X(TR)

// The technique switches: a technique runs only when its switch is exactly 1. A small value, passed
// wherever only the choice of techniques is meant.
struct Switches {
#define INEQ_SWITCH(name) Int use##name = 0;
    INEQ_TECHNIQUE_NAMES(INEQ_SWITCH)
#undef INEQ_SWITCH
};

// What a run reports beside the board's tables: the singles it entered and the verdict on the board.
struct RunReport {
    // The singles of the last apply run that entered any: the first lastHiddenCount of placedList
    // were the only place of a digit in a line, the next lastNakedCount the only candidate of a cell.
    Int lastHiddenCount = 0;
    Int lastNakedCount = 0;
    Int lastPlacedCount = 0;
    Int contradiction = 0;  // a cell without a candidate, or a digit without a place in a line
    Int isSolved = 0;       // no cell with two candidates or more
};

// One engine as a program holds it: the switches and the run's other inputs, and what the last run
// reported. Every technique's working tables live inside the technique, for one run only.
struct Engine : Switches, RunReport {
    Int previewMode = 0;  // 1 = preview run, 0 = apply run
    char lastKey = 0;     // the key pressed last, 0 for none; pattern colours go to the technique of this key
    EngineObserver* observer = nullptr;
    FindingListener* listener = nullptr;  // told of each pattern a step finds, one by one

    Engine() = default;
    explicit Engine(const Switches& switches) : Switches(switches) {}
};

// evaluateBoard on the candidates as masks.
void evaluateBoard(const CandidateMasks& m, RunReport& e);
// Sets elimMark for every digit k whose bit k is set in marks[c][r], leaving the other marks.
void markCells(Board& b, const unsigned (&marks)[5][5]);

// One engine run: the steps in their fixed order (marks cleared, singles in apply runs, evaluation,
// the line techniques in two passes, along the columns and then along the rows, the other steps in
// the table's run order, the bound pruning, the steps that see the pruned board (the clusters with
// the colour test), and the commit of marks in apply runs).
void solveStep(Board& b, Engine& e);
// No marks and no pattern colours, as every run starts.
void clearMarksAndColours(Board& b);
// Sets contradiction and isSolved from the candidates.
void evaluateBoard(const Board& b, RunReport& e);
// Enters every hidden and naked single (apply runs only) and records them in placedList; the masks
// hold the board's candidates, and it keeps them up to date.
void placeSingles(Board& b, Engine& e, CandidateMasks& m);
// The singles step on the masks and the entered digits alone: finds the singles as placeSingles does,
// lists them from placed[1] (hidden ones first; their number in hidden) and enters them. Returns
// how many.
int enterSingles(CandidateMasks& m, Int (&entered)[5][5], Int (&placed)[26][3], int& hidden);
// The singles of the board as findings, one by one, in the order enterSingles lists them: the
// hidden ones of the columns, then of the rows, then the naked ones.
void describeSingles(const Board& b, const CandidateMasks& m, FindingListener& listener);
// What each sign's bounds take from one of its cells, as findings: the signs across then down, for
// each the larger cell first.
void describeBounds(const Board& b, const CandidateMasks& m, FindingListener& listener);
// Apply runs: every marked candidate is excluded.
void commitMarks(Board& b, const Engine& e);

// Techniques, each in its own file.
// The line techniques look along the columns, or with alongRows along the rows, each row taken as
// the column that turning the board a quarter would make of it; m holds the board's candidates.
void findHiddenPairs(Board& b, const Engine& e, const CandidateMasks& m, bool alongRows);
void findNakedPairs(Board& b, const Engine& e, const CandidateMasks& m, bool alongRows);
void findXWings(Board& b, const Engine& e, const CandidateMasks& m, bool alongRows);
// The other techniques read the board's candidates from m.
void findBivalueChains(Board& b, const Engine& e, const CandidateMasks& m);
void countChains(Board& b, const Engine& e, const CandidateMasks& m);
void findForcedNeighbours(Board& b, const Engine& e, const CandidateMasks& m);
void findForcedPartners(Board& b, const Engine& e, const CandidateMasks& m);
// The bound pruning over the signs, on the board and on its candidates as masks, which it keeps up to date.
void pruneByRelations(Board& b, const Engine& e, CandidateMasks& m);
// The pruning on the masks alone: each sign, across then down, takes from the larger cell every digit
// up to the smallest of the smaller cell, then from the smaller cell every digit from the largest
// left in the larger one. True when it removed a candidate.
bool pruneMasks(const Board& b, CandidateMasks& m);
// The strong-link clusters of one run: each entry's colour, 0 outside the clusters, +n and -n the
// two colours of cluster n, one of which is true.
struct Clusters {
    Int clusterColour[5][5][6]{};  // [c][r][k]
    Int clusterCount = 0;          // the cluster numbers handed out, merged ones included
};
// The strong-link clusters, then the colour test over them.
void findClusters(Board& b, const Engine& e, const CandidateMasks& m);
// The clusters of the candidates m, every earlier colour cleared.
void buildClusters(Clusters& clusters, const CandidateMasks& m);
void linkPair(Clusters& clusters, int c1, int r1, int k1, int c2, int r2, int k2);
void mergeCluster(Clusters& clusters, int old2, int colour);
// Assumes each colour of each cluster in turn, spreads it, and marks what the colour trap proves.
void testColours(Board& b, const Engine& e, const Clusters& clusters, const CandidateMasks& m);
// Assumes each candidate in turn, follows it with the singles and the signs' bounds, nesting only
// where no shallower trial finds anything, and marks those that reach a contradiction.
void findTrialContradictions(Board& b, const Engine& e, const CandidateMasks& m);
// What the trial decides on the candidates m of b: the shallowest depth at which it refutes some
// candidate, 0 for none (also on a board that contradicts itself), with every candidate it refutes
// there as bit k of refuted[5c + r].
int refutedByTrial(const Board& b, const CandidateMasks& m, unsigned (&refuted)[25]);

}  // namespace ineq
