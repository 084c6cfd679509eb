// The forms of the partner rule, which the forced neighbours and the forced partners share: a cell
// that may hold the scanned digit and must be smaller (or larger) than a cell beside it forces the
// partner digit there, when that cell has already lost the digit named as lost.
#pragma once

#include "engine/finding.h"
#include "engine/line.h"
#include "model/board.h"
#include "model/colour_commands.h"

namespace ineq {

struct PartnerRule {
    int scanned;
    Int wanted;   // the order the scanned cell must have against the other: kSmaller or kLarger
    int partner;
    int lost;     // 0 for none
};

inline constexpr PartnerRule kPartnerRules[6] = {
    {4, kSmaller, 5, 0},  // a 4 smaller than the other cell: that cell is 5
    {2, kLarger, 1, 0},   // a 2 larger than the other cell: that cell is 1
    {3, kSmaller, 4, 5},  // a 3 smaller than a cell without 5: that cell is 4
    {3, kSmaller, 5, 4},  // a 3 smaller than a cell without 4: that cell is 5
    {3, kLarger, 2, 1},   // a 3 larger than a cell without 1: that cell is 2
    {3, kLarger, 1, 2},   // a 3 larger than a cell without 2: that cell is 1
};

// One application of the partner rule, as a finding. The scanned digit's places in line0 are s.
// With aOne empty, the side line `other` is beside every place of s (aOther), so its partner stands
// beside one of them; else the side line `one` is beside the single place aOne only and `other` beside
// the rest of s (at aOther), so `other` holds no partner at aOne.
struct PartnerApplication {
    Line line0;
    unsigned s;
    const PartnerRule& rule;
    Line one;
    unsigned aOne;
    Line other;
    unsigned aOther;
};

// The cells at `positions` of `line`, the last two joined by `last`: "b1, b3 or b5".
inline void sayCells(Finding& f, const Line& line, unsigned positions, const char* last) {
    int left = bitCount(positions);
    for (unsigned w = positions; w; w &= w - 1) {
        f.sayCell(line.col(lowestBit(w)), line.row(lowestBit(w)));
        --left;
        f.say(left > 1 ? ", " : left == 1 ? last : "");
    }
}

// Fills f for the application: the words (name is the technique's; beside says where a side cell
// stands to the scanned cell, "beside it" or "in its row"), the pattern as the previews colour it,
// and the partner's removals. sayOrder(f, side, p) names the order of line0's cell at p against side's.
template <typename SayOrder>
void describePartnerRule(Finding& f, const char* name, const char* beside, const PartnerApplication& a,
                         SayOrder sayOrder) {
    const PartnerRule& v = a.rule;
    f.say(name).say(": the ").sayDigit(v.scanned).say(" of ").sayLine(a.line0.isRow, a.line0.index);
    if (a.s == 0) {
        // A line without the digit: nothing is beside it, so the side line's partner has no place.
        f.say(" has no place left, so the ").sayDigit(v.partner).say(" of ");
        f.sayLine(a.other.isRow, a.other.index).say(" has none ").say(beside);
    } else {
        f.say(" is in ");
        sayCells(f, a.line0, a.s, " or ");
        f.say(", and ");
        // The orders side by side, each side's closed by what they force there.
        auto orders = [&](const Line& side, unsigned at, bool first) {
            for (unsigned w = at; w; w &= w - 1) {
                sayOrder(f, side, lowestBit(w));
                f.say(w & (w - 1) ? (bitCount(w) > 2 ? ", " : " and ") : "");
            }
            if (first) f.say(bitCount(at) > 1 ? " force " : " forces ").sayDigit(v.partner).say(" ").say(beside);
            f.say(" in ").sayLine(side.isRow, side.index);
        };
        if (a.aOne) {
            orders(a.one, a.aOne, true);
            f.say(" and ");
        }
        orders(a.other, a.aOther, !a.aOne);
        if (v.lost != 0) {
            // The side cells named above, which have lost the rule's lost digit.
            f.say(" (");
            if (a.aOne) {
                sayCells(f, a.one, a.aOne, " and ");
                f.say(a.aOther ? (bitCount(a.aOther) > 1 ? ", " : " and ") : "");
            }
            sayCells(f, a.other, a.aOther, " and ");
            f.say(bitCount(a.aOne) + bitCount(a.aOther) > 1 ? " lack " : " lacks ");
            f.sayDigit(v.lost).say(")");
        }
        f.say(", so ");
        if (a.aOne) {
            const int p = lowestBit(a.aOne);
            f.sayDigit(v.scanned).say(" at ").sayCell(a.line0.col(p), a.line0.row(p)).say(" puts ").sayDigit(v.partner);
            f.say(" in ").sayCell(a.one.col(p), a.one.row(p)).say(" and ").sayDigit(v.scanned).say(" elsewhere puts the ");
            f.sayDigit(v.partner).say(" of ").sayLine(a.other.isRow, a.other.index).say(" ").say(beside);
            f.say(": either way not in ").sayCell(a.other.col(p), a.other.row(p));
        } else {
            f.say("the ").sayDigit(v.partner).say(" of ").sayLine(a.other.isRow, a.other.index).say(" is in ");
            sayCells(f, a.other, a.s, " or ");
        }
    }
    for (unsigned w = a.s; w; w &= w - 1) f.addPattern(a.line0.col(lowestBit(w)), a.line0.row(lowestBit(w)), v.scanned, colour::kCyan);
    for (unsigned w = a.aOne; w; w &= w - 1) f.addPattern(a.one.col(lowestBit(w)), a.one.row(lowestBit(w)), v.partner, colour::kCyan);
    for (unsigned w = a.aOther; w; w &= w - 1) f.addPattern(a.other.col(lowestBit(w)), a.other.row(lowestBit(w)), v.partner, colour::kCyan);
    const unsigned targets = a.aOne ? a.aOne : ~a.s & 0x1Fu;
    for (unsigned w = targets; w; w &= w - 1) f.remove(a.other.col(lowestBit(w)), a.other.row(lowestBit(w)), v.partner);
}

}  // namespace ineq
