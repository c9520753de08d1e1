// NumberFormatter: the short big-number text of every amount the player sees ("1.5k", "$123.46k").
// Values from 1000 up are written as a mantissa and one of twenty magnitude suffixes; the mantissa
// is rounded half to even and written in the invariant general number form. Pure and stateless
// apart from the suffix table, which is built on first use; any caller on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class NumberFormatter {
public:
    // The k-th entry (counted from 1) stands for 10^(3k).
    static const std::vector<std::string>& suffixes();

    static std::string Format(double value, double decimals, std::string_view prefix = {});
    // As Format; the small suffix follows only a number that got no magnitude suffix.
    static std::string FormatWithSmallSuffix(double value, double decimals, std::string_view prefix,
                                             std::string_view smallSuffix);
    // The suffix of the largest magnitude the value reaches, or "".
    static std::string SuffixFor(double value);
    // 10^(3k) for the k-th suffix (exact, case-sensitive), or 1 for any other text.
    static double MultiplierFor(std::string_view suffix);

    // Round half to even of a double to a whole number, as the amounts shown to the player use.
    static double RoundHalfToEven(double x);
};
