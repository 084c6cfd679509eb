// The whole runs of one check with each step's marks of each run kept apart, so that the check
// with a technique fewer or more can be read off them, or made again only from the first run it
// changes.
#pragma once

#include <cstdint>
#include <vector>

#include "check/check_puzzle.h"
#include "engine/techniques.h"

namespace ineq {

class TracedRuns {
public:
    // The verdict of checkPuzzle(b, e) by the whole runs from the set-up (no look ahead before
    // them), stopping where singles and the sign pruning finish a board, as checkPuzzle does.
    // Keeps each run's start and the marks of each of its steps. Unless the verdict is solved, b's
    // candidates are then those the runs end with (where it is, they say nothing).
    CheckStatus check(Board& b, const Switches& e);
    // True when the check with less, the switches of the last check with technique t off, makes
    // the same steps as that check but for the steps that t's switch brings in, each of which
    // reads no switch that changes: then withoutOne can tell it.
    bool canDrop(const Technique& t) const;
    // The verdict of the check with the switches of from's last check with t off (canDrop): where
    // in no run of from's a mark of the steps t brings in is on a candidate left after the pruning
    // that the other steps leave unmarked, every run goes the same way and the verdict is from's,
    // without a run made; otherwise the runs are made again from the first run where that is not
    // so, from its start, until they come to the start of a later run of from's. This then holds
    // that check's runs; b as check leaves it.
    CheckStatus withoutOne(Board& b, const TracedRuns& from, const Technique& t);
    // The same the other way: the check with t switched on beside the switches of the last check,
    // whose steps it keeps reading the same switches, t's being marks alone.
    bool canAdd(const Technique& t) const;
    CheckStatus withOne(Board& b, const TracedRuns& from, const Technique& t);
    const Switches& switches() const { return switches_; }
    CheckStatus status() const { return status_; }
    // How many runs the last check, withoutOne or withOne made (the others it read off).
    int made() const { return made_; }

private:
    static constexpr std::size_t kSteps = kRunOrder.size();
    struct Run {
        Int cand[5][5][6];         // the candidates and entered digits at its start
        int previous;              // the candidate count the loop compares this run's end with
        std::uint32_t marks[kSteps][6];  // [step][k]: bit 5c + r where the step marked candidate k
        std::uint32_t left[6];           // [k]: the cells with candidate k after the singles and the pruning
    };
    // True when the marks of the steps apart[i] take off a candidate left after the pruning that no
    // other step of the run marks: the run without them, or with them, ends elsewhere.
    static bool apartTakeMore(const Run& run, const bool (&apart)[kSteps]);
    // The cells of each digit a run leaves: those after the pruning without every marked one.
    static void leftUnmarked(const Run& run, std::uint32_t (&after)[6]);
    enum class Next { Run, Ended, Rejoined };
    // After a run that began with before candidates and left after (as tracedRun gives it): where
    // the runs end (no change, or singles and the pruning finish the board), the verdict and the
    // end are kept and *at is -1; where the board is the start of a later run of from's, *at
    // names it.
    Next afterRun(Board& b, int before, const std::uint32_t (&after)[6], const SignPlanes& signs, const TracedRuns* from,
                  std::size_t* at);
    // The runs from b as it stands, the first compared with previous, to the end; with from,
    // only until a run ends where a run of from's after its run *at starts, which *at then
    // names (and is -1 where the runs ended).
    CheckStatus runFrom(Board& b, int previous, const TracedRuns* from = nullptr, std::size_t* at = nullptr);
    // The runs made from the start of from's run at, runs_ ending with that run as these switches
    // make it (its marks): true where they ended (status() tells), false where they came to the
    // start of a later run of from's, which at then names.
    bool madeFrom(Board& b, const TracedRuns& from, std::size_t& at);
    // From's end and verdict, for runs read off to the last.
    CheckStatus endsAsFrom(Board& b, const TracedRuns& from);
    // One apply run as solveStep makes it, recorded into run; after gets the candidates it leaves
    // as planes, or more where a step took some off the board itself (clearsDirectly).
    void tracedRun(Board& b, Engine& e, Run& run, std::uint32_t (&after)[6]) const;

    Switches switches_;
    std::vector<Run> runs_;
    Int end_[5][5][6]{};  // the candidates the runs end with, unless they end at a solution
    CheckStatus status_ = CheckStatus::Open;
    int made_ = 0;
};

}  // namespace ineq
