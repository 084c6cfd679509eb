// The forms of the partner rule, which the forced neighbours and the forced partners share: a cell
// that may hold the scanned digit and must be smaller (or larger) than a cell beside it forces the
// partner digit there, when that cell has already lost the digit named as lost.
#pragma once

#include "model/board.h"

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

}  // namespace ineq
