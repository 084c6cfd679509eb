// The colour commands of the stroke language ("c" and a palette number) that a board's candColour
// holds, by the name of their palette colour: the engine and the programs name them from here.
#pragma once

namespace ineq::colour {

inline constexpr const char* kBlack = "c0";
inline constexpr const char* kBlue = "c1";
inline constexpr const char* kGreen = "c2";
inline constexpr const char* kCyan = "c3";
inline constexpr const char* kRed = "c4";
inline constexpr const char* kLightGrey = "c7";

}  // namespace ineq::colour
