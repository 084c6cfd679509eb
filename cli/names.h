// The names of numbered puzzle files: puzzle I is I in decimal, padded with zeros to four digits,
// then ".txt" (0001.txt, 9999.txt, 10000.txt). A name depends on its index alone, so runs in shards
// name their files exactly as one longer run does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ineq::cli {

inline constexpr std::size_t kLeastNameDigits = 4;

// The file name of puzzle index (no folder).
inline std::string numberedName(std::uint64_t index) {
    std::string digits = std::to_string(index);
    if (digits.size() < kLeastNameDigits) digits.insert(0, kLeastNameDigits - digits.size(), '0');
    return digits + ".txt";
}

// The index whose file name is name, as numberedName writes it: false for any other name (other
// padding, a sign, no ".txt", an index of 0 or beyond 64 bits), so that a name and an index go
// one to one.
inline bool indexOfName(std::string_view name, std::uint64_t& index) {
    constexpr std::string_view kSuffix = ".txt";
    if (name.size() < kLeastNameDigits + kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return false;
    const std::string_view digits = name.substr(0, name.size() - kSuffix.size());
    std::uint64_t value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return false;
        const std::uint64_t digit = std::uint64_t(ch - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    if (value == 0 || numberedName(value).size() != name.size()) return false;
    index = value;
    return true;
}

}  // namespace ineq::cli
