// The engine allocates nothing on the heap: every operator new of this test binary is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "tests/support/board_builder.h"
#include "tests/support/technique_case.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form too, so that every form this binary's deletes free came from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ineq {
namespace {

TEST(Allocation, CheckAndPreviewRunsAllocateNothing) {
    Board b = test::puzzleBoard(
        "30000\r\n00001\r\n05030\r\n00002\r\n00210\r\n" "10100\r\n00020\r\n00000\r\n00200\r\n00000\r\n"
        "00000\r\n01000\r\n00000\r\n00010\r\n00000\r\n");
    Engine e;
    std::string unknown;
    parseTechniqueList("all", e, unknown);
    long before = allocations.load();
    checkPuzzle(b, e);
    setUpFromGivens(b);
    test::previewFor(e, TechniqueId::HP);
    solveStep(b, e);
    EXPECT_EQ(allocations.load() - before, 0);
    // The counter itself works: a real allocation is seen.
    int* volatile probe = new int(5);
    EXPECT_EQ(allocations.load() - before, 1);
    delete probe;
}

}  // namespace
}  // namespace ineq
