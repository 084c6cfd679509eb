// The one poll of input through the Screen, on the scripted backend: every kind reaches a program
// that asks for it, the programs that read keys alone see what they saw before, and the clock moves
// by the script.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "screen/screen.h"
#include "screen/scripted_backend.h"
#include "tests/support/session.h"

namespace ineq {
namespace {

// The same script for both kinds of reader: every kind of event, and the clock moved between them.
ScriptedBackend& everyKind(ScriptedBackend& script) {
    return script.keys("a")
        .key(Key::of(Key::Kind::Up))
        .press(0, 0)
        .wait(1500)
        .press(319, 199, true)
        .key(Key::shiftedDigit('1', '!'))
        .key(Key::shiftedDigit('3', 0))  // a layout whose Shift+3 types nothing the page can send
        .key(Key::of(Key::Kind::Delete))
        .key(Key::of(Key::Kind::Down))
        .key(Key::of(Key::Kind::Left))
        .key(Key::of(Key::Kind::Right))
        .wait(250)
        .keys("\b\n\x1b");
}

// A program that takes every event, writes each on the screen and records it with the time it came.
std::vector<std::string> recordInput(Screen& screen) {
    std::vector<std::string> seen;
    for (;;) {
        const std::optional<Key> key = screen.pollInput();
        if (!key) continue;
        seen.push_back(test::describe(*key) + " at " + std::to_string(screen.milliseconds()));
        screen.locate(1, 1);
        screen.print(test::describe(*key) + "        ");
        if (key->kind == Key::Kind::Escape) return seen;
    }
}

TEST(Input, ANewProgramGetsEveryKindInOrderWithTheScriptedClock) {
    ScriptedBackend backend;
    everyKind(backend);
    Screen screen(backend);
    EXPECT_EQ(screen.milliseconds(), 0);
    const std::vector<std::string> expected = {
        "char 'a' at 0",          "up at 0",          "press 0,0 at 0",        "press 319,199 secondary at 1500",
        "char '1' shift '!' at 1500", "char '3' shift at 1500", "delete at 1500", "down at 1500",
        "left at 1500",           "right at 1500",    "backspace at 1750",     "enter at 1750",
        "escape at 1750",
    };
    EXPECT_EQ(recordInput(screen), expected);
    EXPECT_TRUE(backend.scriptDone());
    // Each poll shows the frame first: the screen holds the last event written before it.
    EXPECT_EQ(test::textRow(backend.lastFrame(), 1), "enter");
}

// The spec programs read keys through pollKey and the name dialogue: the arrows, Delete and the
// presses are no keys to them, and a shifted digit is what the keyboard typed, as it always was.
TEST(Input, TheKeyReadersSeeOnlyTheKeysTheyKnew) {
    ScriptedBackend backend;
    everyKind(backend);
    Screen screen(backend);
    std::vector<std::string> keys;
    for (;;) {
        const std::string key = screen.pollKey();
        if (key.empty()) continue;
        keys.push_back(key);
        if (key == "\x1b") break;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "!", "\b", "\r", "\x1b"}));

    // The name dialogue: the same events typed into it make the line of the keys alone.
    ScriptedBackend dialogue;
    dialogue.keys("a")
        .key(Key::of(Key::Kind::Left))
        .press(10, 10)
        .key(Key::shiftedDigit('1', '!'))
        .key(Key::shiftedDigit('2', 0))
        .key(Key::of(Key::Kind::Delete))
        .keys("c\n");
    Screen typed(dialogue);
    EXPECT_EQ(typed.readLine(), "a!c");
    EXPECT_EQ(test::textRow(typed.frame(), 1), "? a!c");
    EXPECT_TRUE(dialogue.scriptDone());
}

TEST(Input, AScriptedPressOffTheFrameIsRefused) {
    ScriptedBackend backend;
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{320, 0}, std::pair{0, -1}, std::pair{0, 200}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_THROW(backend.press(x, y), std::out_of_range);
    }
    EXPECT_TRUE(backend.scriptDone());
}

// Outside a script the clock is the steady one: it never goes back and keeps up with the time.
TEST(Input, TheBackendsClockIsSteady) {
    NullBackend none;
    Screen screen(none);
    const std::int64_t start = screen.milliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(screen.milliseconds() - start, 30);
}

}  // namespace
}  // namespace ineq
