// The words of a contradiction by trial (engine/contradiction_trial.cpp): the assumption followed one
// deduction at a time, each kept with the facts it rests on, so that the proof can say only the
// steps its contradiction needs. The slow twin of the trial's settle on digit planes; a test holds
// the two to the same verdicts. Built only for a listener.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/finding.h"
#include "engine/plain_settle.h"

namespace ineq {

// Where nested trials split: the first cell, in board order (bit 5c + r), of those with two
// candidates or more that have the fewest; p has some. (The solution counter takes the first of
// the same cells by rows.)
inline std::uint32_t trialSplitCell(const DigitPlanes& p) {
    const std::uint32_t cells = CandidateCounts(p).fewest();
    return cells & (~cells + 1);
}

// One deduction of a followed assumption. Cells are 5c + r.
struct ChainFact {
    enum Kind : unsigned char {
        kAssumed,  // the trial's assumption: the cell holds the digit
        kNaked,    // the cell's only digit left, entered
        kHidden,   // the only place of the digit in a line, entered
        kByEntry,  // the digit removed by an entry in its cell or its lines (not said: a person sees it)
        kBySign,   // the digit removed by a sign's bound
    };
    Kind kind;
    unsigned char cell, digit;
    unsigned char line = 0;    // kHidden: 0..4 the columns, 5..9 the rows
    unsigned char other = 0;   // kBySign: the sign's other cell
    bool smaller = false;      // kBySign: the cell is the sign's smaller one
    int group = 0;             // kBySign: one number for each application of a sign to a cell
    int generation = 0;        // how many deductions deep it is: 1 + the deepest of its premises
    short premises[5]{};       // the facts it follows from
    unsigned char premiseCount = 0;
};

// What a followed assumption runs into.
struct ChainEnd {
    enum Kind : unsigned char { kNone, kEmptyCell, kNoPlace, kSignBroken } kind = kNone;
    unsigned char cell = 0, other = 0;  // the cell left empty, or the sign's cells (left or upper first)
    unsigned char digit = 0, line = 0;  // the digit without a place, and the line (0..4 columns, 5..9 rows)
    bool firstSmaller = false;          // the broken sign asks the first cell to be the smaller
    short premises[5]{};
    unsigned char premiseCount = 0;
};

// The candidates of a board as a trial follows them, one deduction at a time, the one resting on the
// fewest before it first (a single entered, or a sign's bound; each entry takes its digit from its
// lines at once), until a contradiction shows or nothing follows: then the candidates are the
// settle's end on the same board.
class Chain {
public:
    static constexpr short kNoFact = -1;
    // From the cell masks [5c + r] of b (bits 1..5); its cells with one candidate count as entered.
    Chain(const Board& b, const unsigned (&cells)[25]);
    // The assumption, as a fact; returns its number.
    int assume(int cell, int digit);
    // Follows it: true at a contradiction (end() says which), false where nothing more follows.
    bool follow();
    const std::vector<ChainFact>& facts() const { return facts_; }
    const ChainEnd& end() const { return end_; }
    unsigned cell(int at) const { return cand_[at]; }
    unsigned startingCell(int at) const { return start_[at]; }
    // The fact that removed digit k from the cell, kNoFact while it is there or if it never was.
    short removalOf(int cell, int k) const { return removedBy_[25 * (k - 1) + cell]; }
    // The facts that removed the digits of mask from the cell (those removed before the trial have none).
    int removalsOf(int cell, unsigned digits, short (&out)[5]) const;

private:
    void remove(int cell, int digit, ChainFact fact);
    void enter(int cell, int digit, ChainFact fact);
    // A deduction on offer: its fact, the digits a sign's bound takes, and how deep it rests.
    struct Deduction {
        ChainFact fact;
        unsigned gone = 0;
        int generation = 0;
    };
    void spreadEntries();
    std::optional<Deduction> earliestDeduction() const;
    void make(Deduction d);
    bool findEnd();
    // The steps that would be said for these facts and all they rest on.
    int saidFor(const short* premises, int count) const;

    const Board* b_;
    unsigned start_[25];
    unsigned cand_[25];
    unsigned char entered_[25];  // the digit entered in each cell, 0 for none
    short enteredBy_[25];        // the fact that entered it, kNoFact for one entered before the trial
    bool spread_[25]{};
    short removedBy_[125];       // [25 (k - 1) + cell]: the fact that removed the digit
    std::vector<ChainFact> facts_;
    int groups_ = 0;
    ChainEnd end_;
};

// The proof that a candidate cannot hold, by a trial nested to a depth: the assumption followed, and
// where that reaches no contradiction, the split cell's digits each followed one level deeper.
class TrialProof {
public:
    // False when the trial of digit in cell (col, row), on the cell masks [5c + r] of b, reaches
    // no contradiction within depth.
    bool prove(const Board& b, const unsigned (&cells)[25], int col, int row, int digit, int depth);
    // How many steps the words say: entries, bounds and splits.
    int steps() const { return steps_; }
    // The words, the removal and the pattern (the assumption in green, the entries said in cyan).
    void tell(Finding& f) const;

private:
    struct Node {
        explicit Node(const Chain& from) : chain(from) {}
        Chain chain;
        int assumption = 0;  // this level's assumption, and the first of its own facts
        int split = -1;      // the cell tried digit by digit where no contradiction followed
        std::vector<Node> branches;
        std::vector<char> need;  // [fact]: said or rested on by the proof
    };
    static bool proveNode(Node& n, int depth);
    static void collectNeeds(Node& n);
    static int countSteps(const Node& n);
    static void sayNode(const Node& n, Finding& f, bool top);
    std::optional<Node> root_;
    int depth_ = 0;
    int steps_ = 0;
};

}  // namespace ineq
