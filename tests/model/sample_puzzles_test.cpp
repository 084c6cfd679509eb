#include <gtest/gtest.h>

#include <filesystem>

#include "model/puzzle_file.h"
#include "tests/support/brute_force.h"

namespace ineq {
namespace {

// Every sample puzzle reads back as a puzzle with exactly one solution.
TEST(SamplePuzzles, EachHasExactlyOneSolution) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(INEQ_SOURCE_DIR "/puzzles")) {
        if (entry.path().extension() != ".txt") continue;
        ++files;
        Board b;
        ASSERT_NO_THROW(readPuzzle(entry.path().string(), b)) << entry.path();
        EXPECT_EQ(test::countSolutions(b, 2), 1) << entry.path();
    }
    EXPECT_GE(files, 4);
}

}  // namespace
}  // namespace ineq
