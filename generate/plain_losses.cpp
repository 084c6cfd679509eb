#include "generate/plain_losses.h"

#include "engine/plain_settle.h"

namespace ineq {

namespace {

// Why this says what plainlySolved says of each board without one clue, with fewer settles. The
// settle's end for a set of clues is the one state every order of its steps reaches, and each step
// removes only what every calm state within its board lacks (see the check's climb), so the end for
// more clues lies within the end for fewer; and from the settled state of some clues with more of
// them entered, the settle ends where it ends from the set-up of them all (see PlainCheck::settleClues).
// So the settled state of b without a set of clues L is found from that without a larger set, and
// for each clue c of L the board without c alone settles within it:
// - Where b without L settles solved, b without c does too: its end lies within that solution and
//   keeps b's solution, which lies within it too and so is it (the settle removes no digit of a
//   solution).
// - Where it settles to a contradiction, or a given of the clues entered is no candidate there, b
//   without c ends in a contradiction too (its end lies within, with the given entered), which
//   plainlySolved does not call solved.
// Where b without c is settled itself (L holds c alone), its verdict is read off.
class Losses {
public:
    // Each clue as the bit of its cell and what it is: the sign plane it joins (0 to 3, as
    // acrossSmall, acrossLarge, downSmall, downLarge), or the given's digit as 4 + digit.
    Losses(const Board& b, const int (*place)[3], int count, bool* plain) : count_(count), plain_(plain) {
        for (int i = 0; i < count; ++i) {
            const int c = place[i][0], r = place[i][1], what = place[i][2];
            bit_[i] = planeBit(c, r);
            if (what < 0) {
                kind_[i] = 4 + b.givens[c][r];
            } else {
                const Int code = b.relation[c][r][what];
                const bool inside = what == kAcross ? c < kSize - 1 : r < kSize - 1;
                kind_[i] = 2 * (what == kDown) + (code == kLarger);
                if (!inside || (code != kSmaller && code != kLarger)) bit_[i] = 0;  // as SignPlanes::add
            }
        }
    }

    // p and s: the settled state of b without the clues [from, to), true where settled without a
    // contradiction.
    void split(const DigitPlanes& p, const SignPlanes& s, bool settled, int from, int to) const {
        if (!settled || p.open() == 0 || to - from == 1) {
            for (int i = from; i < to; ++i) plain_[i] = settled && p.open() == 0;
            return;
        }
        const int mid = from + (to - from) / 2;
        for (const bool first : {true, false}) {
            DigitPlanes q = p;
            SignPlanes t = s;
            // The half not looked at goes back in.
            const bool entered = first ? enter(q, t, mid, to) : enter(q, t, from, mid);
            const bool ok = entered && q.settle(t);
            if (first) split(q, t, ok, from, mid);
            else split(q, t, ok, mid, to);
        }
    }

    // Takes every clue away from p and s as they are set up from b: the set-up of b without them.
    void takeAway(DigitPlanes& p, SignPlanes& s) const {
        std::uint32_t* const planes[4] = {&s.acrossSmall, &s.acrossLarge, &s.downSmall, &s.downLarge};
        for (int i = 0; i < count_; ++i) {
            if (kind_[i] < 4) *planes[kind_[i]] &= ~bit_[i];
            else
                for (int k = 1; k <= 5; ++k) p.has[k] |= bit_[i];
        }
    }

private:
    // Enters the clues [from, to) into p and s; false where a given is no candidate of p.
    bool enter(DigitPlanes& p, SignPlanes& s, int from, int to) const {
        std::uint32_t* const planes[4] = {&s.acrossSmall, &s.acrossLarge, &s.downSmall, &s.downLarge};
        for (int i = from; i < to; ++i) {
            const std::uint32_t bit = bit_[i];
            const int kind = kind_[i];
            if (kind < 4) {
                *planes[kind] |= bit;
                continue;
            }
            if (!p.enterGiven(bit, Int(kind - 4))) return false;
        }
        return true;
    }

    std::uint32_t bit_[65];
    int kind_[65];
    int count_;
    bool* plain_;
};

}  // namespace

void plainLosses(const Board& b, const int (*place)[3], int count, bool* plain) {
    if (count == 0) return;
    const Losses losses(b, place, count, plain);
    DigitPlanes p;
    SignPlanes s(b);
    const bool ready = p.setUp(b);
    losses.takeAway(p, s);
    losses.split(p, s, ready && p.settle(s), 0, count);
}

}  // namespace ineq
