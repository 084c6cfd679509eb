// The directed construction: every puzzle has one solution, is rated as generatePuzzle's are, has
// the last technique asked for in its rating, and comes from the seed alone.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/techniques.h"
#include "generate/generate.h"
#include "tests/support/brute_force.h"

namespace ineq::test {
namespace {

Switches listed(const std::string& codes) {
    Switches s;
    std::string unknown;
    EXPECT_TRUE(parseTechniqueList(codes, s, unknown)) << unknown;
    return s;
}

bool sameSwitches(const Switches& a, const Switches& b) {
    for (const Technique& t : kTechniques)
        if (a.*t.flag != b.*t.flag) return false;
    return true;
}

bool sameClues(const Board& a, const Board& b) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (a.givens[c][r] != b.givens[c][r] || a.relation[c][r][kAcross] != b.relation[c][r][kAcross] ||
                a.relation[c][r][kDown] != b.relation[c][r][kDown])
                return false;
    return true;
}

TEST(RatingReach, TakesTheRatingOrderUpToTheLastListedTechnique) {
    const struct {
        const char* needs;
        const char* reach;
    } cases[] = {
        {"none", "none"},
        {"cc", "cc"},
        {"xw", "cc,np,hp,xw"},
        {"mc,np", "cc,np,hp,xw,ch,ii,lc,mc"},
        {"fc", "cc,np,hp,xw,ch,ii,lc,mc,nl,ac,fc"},
        {"tr", "cc,np,hp,xw,ch,ii,lc,mc,nl,ac,fc,tr"},
        {"lc,cc,ac", "cc,np,hp,xw,ch,ii,lc,mc,nl,ac"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameSwitches(ratingReach(listed(c.needs)), listed(c.reach))) << c.needs;
}

TEST(HasEvery, AsksForEachListedTechniqueOnly) {
    EXPECT_TRUE(hasEvery(listed("np,mc,fc"), listed("mc,np")));
    EXPECT_TRUE(hasEvery(listed("cc"), listed("none")));
    EXPECT_FALSE(hasEvery(listed("np,fc"), listed("mc,np")));
    EXPECT_FALSE(hasEvery(listed("none"), listed("ii")));
}

// The parameter is a technique's code, which the test's name and any message show as it is.
class DirectedPerTechnique : public ::testing::TestWithParam<std::string_view> {};

const Technique& techniqueOf(std::string_view code) {
    for (const Technique& t : kTechniques)
        if (t.code == code) return t;
    throw std::invalid_argument(std::string(code));
}

std::vector<std::string_view> everyCode() {
    std::vector<std::string_view> codes;
    for (const Technique& t : kTechniques) codes.push_back(t.code);
    return codes;
}

// Two dozen fixed seeds a technique: one solution each, the rating that ratePuzzle gives the
// returned clues, and the technique in it.
TEST_P(DirectedPerTechnique, UniqueRatedAndNeedingTheTechnique) {
    const Technique& t = techniqueOf(GetParam());
    Switches needs;
    needs.*t.flag = 1;
    int kept = 0, reductions = 0;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SeededRandom random(seed * 7919 + std::uint64_t(t.ratingOrder));
        Board b;
        Switches rating;
        const GeneratorStats stats = generateDirected(random, b, rating, needs);
        reductions += stats.reductions;
        EXPECT_EQ(test::countSolutions(b, 2), 1) << t.code << " seed " << seed;
        Board again = b;
        Switches rerated;
        EXPECT_TRUE(ratePuzzle(again, rerated));
        EXPECT_TRUE(sameSwitches(rating, rerated)) << t.code << " seed " << seed;
        EXPECT_TRUE(hasEvery(rating, needs)) << t.code << " seed " << seed;
        kept += hasEvery(rating, needs);
    }
    EXPECT_GE(kept, 1);
    std::printf("%s: 24 kept after %d reductions\n", std::string(t.code).c_str(), reductions);
}

INSTANTIATE_TEST_SUITE_P(EveryTechnique, DirectedPerTechnique, ::testing::ValuesIn(everyCode()),
                         [](const auto& row) { return "needs_" + std::string(row.param); });

TEST(Directed, TheSameSeedMakesTheSamePuzzle) {
    for (const char* needs : {"cc", "nl", "np,ac"}) {
        Board first, second;
        Switches firstRating, secondRating;
        SeededRandom a(2026), b(2026);
        const GeneratorStats sa = generateDirected(a, first, firstRating, listed(needs));
        const GeneratorStats sb = generateDirected(b, second, secondRating, listed(needs));
        EXPECT_TRUE(sameClues(first, second)) << needs;
        EXPECT_TRUE(sameSwitches(firstRating, secondRating)) << needs;
        EXPECT_EQ(sa.attempts, sb.attempts) << needs;
        SeededRandom other(2027);
        Board third;
        Switches thirdRating;
        generateDirected(other, third, thirdRating, listed(needs));
        EXPECT_FALSE(sameClues(first, third)) << needs;
    }
}

struct CountingObserver : GeneratorObserver {
    int started = 0;
    void attemptStarted() override { ++started; }
};

// With several techniques asked for, the last in rating order is always there; with none, any
// unique puzzle will do. The observer hears of every attempt.
TEST(Directed, SeveralOrNoTechniquesAskedFor) {
    for (const char* needs : {"np,nl", "none"}) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SeededRandom random(seed);
            Board b;
            Switches rating;
            CountingObserver observer;
            const GeneratorStats stats = generateDirected(random, b, rating, listed(needs), &observer);
            EXPECT_EQ(test::countSolutions(b, 2), 1) << needs << " seed " << seed;
            EXPECT_EQ(observer.started, stats.attempts);
            if (std::string(needs) == "np,nl") {
                EXPECT_EQ(rating.useNL, 1) << seed;
            } else {
                EXPECT_EQ(stats.reductions, 1);
            }
        }
    }
}

// Asks the construction to stop once it has started a given number of attempts.
struct StopAfter : GeneratorObserver {
    explicit StopAfter(int n) : attempts(n) {}
    void attemptStarted() override { ++started; }
    bool stopRequested() override { return started >= attempts; }
    int attempts, started = 0;
};

// A construction from a seed, stopped by observer or bounded to maxAttempts where it takes them.
using Construction = std::function<GeneratorStats(std::uint64_t seed, GeneratorObserver*, int maxAttempts)>;

// The first seed from 1 whose construction takes at least this many attempts.
std::uint64_t seedTaking(const Construction& make, int attempts) {
    for (std::uint64_t seed = 1;; ++seed)
        if (make(seed, nullptr, kDirectedAttempts).attempts >= attempts) return seed;
}

// Both constructions stop short between two attempts when the observer asks, and the directed one
// after its bound of attempts; unfinished, they say so. Given room enough, the same seed finishes
// with the same puzzle.
TEST(Directed, StopsShortWhenAskedOrOutOfAttempts) {
    Board b;
    Switches rating;
    const Construction directed = [&](std::uint64_t seed, GeneratorObserver* observer, int maxAttempts) {
        SeededRandom random(seed);
        return generateDirected(random, b, rating, listed("mc"), observer, {}, maxAttempts);
    };
    const Construction plain = [&](std::uint64_t seed, GeneratorObserver* observer, int) {
        SeededRandom random(seed);
        return generatePuzzle(random, b, rating, observer);
    };
    for (const auto& [name, make, bounded] : {std::tuple{"directed", directed, true}, std::tuple{"plain", plain, false}}) {
        const std::uint64_t seed = seedTaking(make, 4);
        for (int stopAt : {0, 1, 3}) {
            SCOPED_TRACE(std::string(name) + " stopped at " + std::to_string(stopAt));
            StopAfter stop(stopAt);
            const GeneratorStats asked = make(seed, &stop, kDirectedAttempts);
            EXPECT_FALSE(asked.finished);
            EXPECT_EQ(asked.attempts, stopAt);
            if (bounded) {
                const GeneratorStats outOf = make(seed, nullptr, stopAt);
                EXPECT_FALSE(outOf.finished);
                EXPECT_EQ(outOf.attempts, stopAt);
            }
        }
        const GeneratorStats whole = make(seed, nullptr, kDirectedAttempts);
        const Board made = b;
        StopAfter late(whole.attempts);
        const GeneratorStats enough = make(seed, &late, whole.attempts);
        EXPECT_TRUE(whole.finished) << name;
        EXPECT_TRUE(enough.finished) << name;
        EXPECT_EQ(enough.attempts, whole.attempts) << name;
        EXPECT_TRUE(sameClues(made, b)) << name;
    }
}

}  // namespace
}  // namespace ineq::test
