#include "check/forcing.h"

namespace ineq {

namespace {

struct Option {
    int x, y, d;
};

// An option is hit when an entry that sees it carries the assumed colour.
bool hit(const Engine& e, const Option& o) {
    const int a = e.assumedColour;
    for (int k = 0; k < kSize; ++k)
        if ((k != o.x && e.trialColour[k][o.y][o.d] == a) || (k != o.y && e.trialColour[o.x][k][o.d] == a) ||
            (k + 1 != o.d && e.trialColour[o.x][o.y][k + 1] == a))
            return true;
    return false;
}

void groupTest(Board& b, Engine& e, const Option* options, int count) {
    int hits = 0;
    const Option* unhit = nullptr;
    for (int i = 0; i < count; ++i) {
        if (hit(e, options[i]))
            ++hits;
        else if (!unhit)
            unhit = &options[i];
    }
    if (hits == count) {
        // Every option is false under the assumption, so the assumed colour class is false.
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (int k = 1; k <= 5; ++k)
                    if (e.clusterColour[c][r][k] == e.assumedColour) b.cand[c][r][k] = 0;
    } else if (hits == count - 1) {
        Int& slot = e.trialColour[unhit->x][unhit->y][unhit->d];
        if (slot != e.assumedColour) e.trialChanged = 1;
        slot = e.assumedColour;
    }
}

}  // namespace

void forcingGroups(Board& b, Engine& e) {
    Option options[5];
    for (int d = 1; d <= 5; ++d) {
        for (int x = 0; x < kSize; ++x) {
            int n = 0;
            for (int y = 0; y < kSize; ++y)
                if (b.cand[x][y][d] == 1) options[n++] = {x, y, d};
            if (n >= 3) groupTest(b, e, options, n);
        }
        for (int y = 0; y < kSize; ++y) {
            int n = 0;
            for (int x = 0; x < kSize; ++x)
                if (b.cand[x][y][d] == 1) options[n++] = {x, y, d};
            if (n >= 3) groupTest(b, e, options, n);
        }
    }
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) {
            int n = 0;
            for (int d = 1; d <= 5; ++d)
                if (b.cand[x][y][d] == 1) options[n++] = {x, y, d};
            if (n >= 3) groupTest(b, e, options, n);
        }
}

}  // namespace ineq
