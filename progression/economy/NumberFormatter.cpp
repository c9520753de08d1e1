/*
 * Shortens large doubles to a scaled mantissa plus a suffix. Both formatting methods share
 * Compose, which gets a power of a thousand from MagnitudeIndex, rounds with RoundHalfToEven and
 * reads the matching table entry. SuffixFor relies on the same index, and MultiplierFor goes back
 * from a suffix to its magnitude.
 */
#include "progression/economy/NumberFormatter.h"

#include <cmath>

#include "engine/text/TextFormat.h"

namespace {

// Must match the length of the suffix table, because the loops run k up to this count and read
// entry k - 1.
constexpr int kSuffixCount = 20;

// Computed from the position on every use rather than stored, so a magnitude is always the
// runtime's own power of ten.
double Magnitude(int k) {
    return std::pow(10.0, 3.0 * k);
}

// The largest k whose magnitude the value reaches, or 0.
int MagnitudeIndex(double value) {
    // Tested from the top, so the first hit is the largest; zero, negatives and NaN pass no test
    // and give 0.
    for (int k = kSuffixCount; k >= 1; --k)
        if (value / Magnitude(k) >= 1) return k;
    return 0;
}

std::string Compose(double value, double decimals, std::string_view prefix, std::string_view smallSuffix) {
    std::string text(prefix);
    const double scale = std::pow(10.0, decimals);
    const int k = MagnitudeIndex(value);
    if (k > 0) {
        // For 123456 with two decimals, k is 1 and dividing by 1000 / 100 gives 12345.6, which
        // rounds to 12346 and becomes 123.46.
        const double mantissa = NumberFormatter::RoundHalfToEven(value / (Magnitude(k) / scale)) / scale;
        text += engine::ToString(mantissa);
        text += NumberFormatter::suffixes()[k - 1];
    } else {
        text += engine::ToString(NumberFormatter::RoundHalfToEven(scale * value) / scale);
        text += smallSuffix;
    }
    return text;
}

}  // namespace

const std::vector<std::string>& NumberFormatter::suffixes() {
    static const std::vector<std::string> table{"k",   "M",   "B",   "T",   "Qd",  "Qi", "Sx",
                                                "Sp",  "Oc",  "No",  "Dc",  "Ud",  "Dd", "Td",
                                                "Qud", "Qid", "Sxd", "Spd", "Ocd", "Nod"};
    return table;
}

double NumberFormatter::RoundHalfToEven(double x) {
    // Infinity minus its own truncation would be NaN, so non-finite values leave first.
    if (std::isnan(x) || std::isinf(x)) return x;
    const double whole = std::trunc(x);
    const double fraction = x - whole;
    const bool wholeIsOdd = std::fmod(whole, 2.0) != 0.0;
    if (x >= 0) {
        // An exact tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
        if (fraction == 0.5) return wholeIsOdd ? whole + 1 : whole;
        return std::floor(x + 0.5);
    }
    if (fraction == -0.5) return wholeIsOdd ? whole - 1 : whole;
    return std::ceil(x - 0.5);
}

std::string NumberFormatter::Format(double value, double decimals, std::string_view prefix) {
    return Compose(value, decimals, prefix, {});
}

std::string NumberFormatter::FormatWithSmallSuffix(double value, double decimals, std::string_view prefix,
                                                   std::string_view smallSuffix) {
    return Compose(value, decimals, prefix, smallSuffix);
}

std::string NumberFormatter::SuffixFor(double value) {
    const int k = MagnitudeIndex(value);
    return k > 0 ? suffixes()[k - 1] : std::string();
}

double NumberFormatter::MultiplierFor(std::string_view suffix) {
    for (int k = kSuffixCount; k >= 1; --k)
        if (suffixes()[k - 1] == suffix) return Magnitude(k);
    return 1;
}
