// What the fuzz targets share: a broken invariant aborts with a message, which libFuzzer reports
// as a crash and saves the input for.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/board.h"

namespace ineq::fuzz {

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void require(bool ok, const char* what) {
    if (!ok) fail(what);
}

// True when the givens and both relation layers of a and b are equal.
inline bool sameTables(const Board& a, const Board& b) {
    return std::memcmp(a.givens, b.givens, sizeof a.givens) == 0 &&
           std::memcmp(a.relation, b.relation, sizeof a.relation) == 0;
}

// A board whose every entry differs from what a reader writes, so that a partial write shows.
inline Board sentinelBoard() {
    Board b;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            b.givens[c][r] = -7;
            b.relation[c][r][0] = b.relation[c][r][1] = -3;
            for (int k = 0; k <= 5; ++k) {
                b.cand[c][r][k] = Int(40 + k);
                b.elimMark[c][r][k] = Int(50 + k);
            }
        }
    return b;
}

// The bytes of a fuzz input read from the front; zeros once they run out.
class Bytes {
public:
    Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    unsigned next() { return at_ < size_ ? data_[at_++] : 0; }
    std::size_t left() const { return size_ - at_; }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace ineq::fuzz
