// The library's status codes: code, name and meaning, written here once.
// tools/generate writes from this table the constants of include/kestrova.h
// and of the MQL import files, the MQL KestrovaStatusText() and the table of
// docs/integration.md; the tool reads its messages from it. The texts of the
// cluster codes come from the currency blocks of the raw layer.
//
// For the tool and the generator only: the library itself uses the
// constants of kestrova.h and allocates nothing.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "abi/parameters.h"
#include "cluster/tables.h"
#include "kestrova.h"
#include "layers/cluster_layers.h"

namespace kestrova {

// In the texts, "{shift above}" stands for the bound of the parameter
// table's rule that refuses a shift above it ("{count below}": a count
// below it, and so on); Meaning and Remedy fill them in.
struct StatusEntry {
    int code;
    const char* name;     // the constant is KESTROVA_E_<name>
    const char* meaning;  // what went wrong, as the caller is told
    const char* remedy;   // what to do about it, for the documentation
};

inline constexpr StatusEntry kStatuses[] = {
    {-1, "TOO_LONG", "the bar count or window length is above {count above}",
     "use at most {count above} bars (`KESTROVA_MAX_BARS`)"},
    {-2, "TOO_SHORT", "the bar count is below {count below}, or the window holds 1 to 9 elements",
     "use at least {count below} bars; with a window, check `start` and `end`"},
    {-3, "DAMPING_ZERO", "damping is 0 (or NaN) while width is not 0",
     "give `damping` a positive value, or set `width` to 0"},
    {-4, "WIDTH_NEGATIVE", "width is negative or NaN", "use `width` ≥ 0"},
    {-5, "DAMPING_NEGATIVE", "damping is negative or NaN", "use `damping` ≥ 0"},
    {-6, "WINDOW_REVERSED", "the window ends before it starts (end < start)", "swap or fix `start` and `end`"},
    {-7, "NOT_NORMALISABLE", "a series cannot be normalised: its range is zero, or it is zero throughout",
     "`NormRange` met a constant window, `NormToTrueMax` one that is zero throughout; from a cluster "
     "function, the index that decides its result is zero throughout, usually because `scale` = 0 or the "
     "prices do not move over the window (a flat history, or the same price copied into every bar): check "
     "the data and `scale`"},
    {-8, "CORRELATION", "a correlation is degenerate: an input window is constant or zero throughout",
     "check the two input windows: `GetPairCorrLinear` needs windows that are not constant, "
     "`GetPairCorrShape` windows that are not zero throughout"},
    {-9, "NOT_CONVERGED", "the Taylor sum did not settle within 50 terms",
     "lower `scale` or \\|`shift`\\|; the output holds the unsettled sum"},
    {-10, "SHIFT_TOO_HIGH", "shift is above {shift above}", "use {shift below} ≤ `shift` ≤ {shift above}"},
    {-11, "SHIFT_TOO_LOW", "shift is below {shift below}, or NaN", "use {shift below} ≤ `shift` ≤ {shift above}"},
    {-12, "CHANNEL", "channel is outside {channel below} ... {channel above}",
     "channels follow the pair order: 1 EURUSD, 2 GBPUSD, 3 USDCHF, 4 USDJPY, 5 EURGBP, 6 EURCHF, 7 EURJPY, "
     "8 GBPCHF, 9 GBPJPY, 10 CHFJPY (`KESTROVA_CHANNEL_*`)"},
    {-13, "SOFTENING", "softening is below {softening below}, or NaN", "use `softening` ≥ {softening below}"},
};

// "750", "-20", "1e-9": a rule's bound as the texts write it; `typeset`
// writes its minus signs as the documentation does ("−20", "1e−9").
inline std::string BoundText(double bound, bool typeset) {
    char buffer[32];
    std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, bound).ptr);
    const auto e = text.find("e-0");
    if (e != std::string::npos) text.erase(e + 2, 1);
    if (typeset)
        for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at))
            text.replace(at, 1, "−");
    return text;
}

// A status text with the rules' bounds filled in.
inline std::string FillBounds(std::string text, bool typeset) {
    for (const auto& rule : kestrova_parameters::kRules) {
        const bool above = rule.test == kestrova_parameters::Test::Above;
        if (!above && rule.test != kestrova_parameters::Test::Below) continue;
        std::string field = "{";
        field += rule.parameter;
        field += above ? " above}" : " below}";
        for (auto at = text.find(field); at != std::string::npos; at = text.find(field, at))
            text.replace(at, field.size(), BoundText(rule.bound, typeset));
    }
    return text;
}

inline std::string Meaning(const StatusEntry& s) { return FillBounds(s.meaning, false); }
inline std::string Remedy(const StatusEntry& s) { return FillBounds(s.remedy, true); }

// The two families of codes of the raw layer, one code per currency block
// b (1 USD ... 5 JPY) and, for correlations, per correlation k (0 ... 5).
struct ClusterStatusEntry {
    const char* name;        // KESTROVA_E_<name>(arguments) in C
    const char* arguments;   // "block, k" or "block"
    const char* formula;     // the code, in the syntax C and MQL share
    const char* summary;     // the family, for the header and the documentation
    const char* meaning;     // one code's text: {currency} and {operands} filled in
    const char* remedy;
};

inline constexpr ClusterStatusEntry kClusterCorrelationStatus = {
    "CLUSTER_CORRELATION", "block, k", "(-(100 * (block) + 10 + (k)))",
    "correlation k (0 ... 5) of currency block b met a series that is zero throughout: -(100 b + 10 + k)",
    "the {currency} index: the shape correlation of {operands} met a series that is zero throughout",
    "a pair array holds zeros: its history is missing or not loaded yet (`iClose` returns 0). "
    "`KestrovaStatusText` names the two series of the correlation. Check that every price is above 0 before "
    "the call"};

inline constexpr ClusterStatusEntry kClusterScalingStatus = {
    "CLUSTER_SCALING", "block", "(-(100 * (block) + 16))",
    "the index of currency block b is zero throughout, or NaN, and cannot be scaled: -(100 b + 16)",
    "the {currency} index is zero throughout, or NaN, and cannot be scaled",
    "usually a zero price used as a reciprocal (1/0), or NaN or infinite prices: check the pairs of that "
    "currency"};

// The texts of the results of a cluster function that are not status codes.
inline constexpr const char* kNotANumberMeaning =
    "the result is not a number: an input holds a NaN or an infinity, or a price is zero";
inline constexpr const char* kNegativeProductMeaning =
    "the raw layer's product of correlation coefficients is negative: the pair series are not all positive, "
    "so the layers above it write nothing";

// Blocks are numbered 1 ... 5 in the codes.
inline constexpr int kClusterCorrelationCount = 6;

// "1/EURUSD with USDCHF": the two operands of correlation k of block b.
inline std::string ClusterOperands(int block, int k) {
    const CurrencyBlock& b = kCurrencyBlocks[block - 1];
    const auto name = [&](int operand) {
        const Operand& o = b.operands[operand];
        return std::string(o.reciprocal ? "1/" : "") + std::string(kestrova_layers::kPairNames[o.pair]);
    };
    return name(b.correlations[k].first) + " with " + name(b.correlations[k].second);
}

inline std::string FillClusterMeaning(std::string text, int block, int k) {
    const auto fill = [&](std::string_view field, const std::string& value) {
        const auto at = text.find(field);
        if (at != std::string::npos) text.replace(at, field.size(), value);
    };
    fill("{currency}", std::string(kestrova_layers::kCurrencyNames[block - 1]));
    if (k >= 0) fill("{operands}", ClusterOperands(block, k));
    return text;
}

// The meaning of a status code, or "" for a value that is none.
inline std::string StatusMeaning(int code) {
    for (const auto& s : kStatuses)
        if (s.code == code) return Meaning(s);
    for (int block = 1; block <= kCurrencyCount; ++block) {
        for (int k = 0; k < kClusterCorrelationCount; ++k)
            if (code == KESTROVA_E_CLUSTER_CORRELATION(block, k))
                return FillClusterMeaning(kClusterCorrelationStatus.meaning, block, k);
        if (code == KESTROVA_E_CLUSTER_SCALING(block)) return FillClusterMeaning(kClusterScalingStatus.meaning, block, -1);
    }
    return "";
}

}  // namespace kestrova
