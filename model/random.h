// The uniform random source of the generator, behind one small interface so tests can fix the draws.
#pragma once

#include <cstdint>
#include <random>

namespace ineq {

struct Random {
    virtual double next() = 0;  // uniform in [0, 1)
    virtual ~Random() = default;
    // A random integer below n: the integer part of a uniform draw times n.
    int below(int n) { return static_cast<int>(next() * n); }
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : gen_(seed) {}
    // The top 53 bits of a 64-bit draw, scaled: exactly uniform on the doubles of [0, 1), never 1.
    double next() override { return double(gen_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 gen_;
};

}  // namespace ineq
