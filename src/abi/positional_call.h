// Calling an export with its arguments held by parameter position, so that
// code walking the export list's tables can call any export: the fuzz
// harnesses, the load test and the Python binding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "kestrova.h"

namespace kestrova {

// More than any export takes.
inline constexpr std::size_t kMaxExportParams = 26;

// The arguments of one call: parameter i is ints[i], reals[i] or series[i]
// by its type.
struct PositionalArgs {
    std::array<std::int32_t, kMaxExportParams> ints{};
    std::array<double, kMaxExportParams> reals{};
    std::array<double*, kMaxExportParams> series{};
};

template <typename T> T PickArgument(const PositionalArgs& a, std::size_t i);
template <> inline std::int32_t PickArgument<std::int32_t>(const PositionalArgs& a, std::size_t i) { return a.ints[i]; }
template <> inline double PickArgument<double>(const PositionalArgs& a, std::size_t i) { return a.reals[i]; }
template <> inline double* PickArgument<double*>(const PositionalArgs& a, std::size_t i) { return a.series[i]; }

template <typename R, typename... P, std::size_t... I>
double CallWith(R(KESTROVA_CALL* fn)(P...), const PositionalArgs& a, std::index_sequence<I...>) {
    return static_cast<double>(fn(PickArgument<P>(a, I)...));
}

// Calls fn with its arguments from `a`; an int32 result as a double.
template <typename R, typename... P>
double CallExport(R(KESTROVA_CALL* fn)(P...), const PositionalArgs& a) {
    static_assert(sizeof...(P) <= kMaxExportParams, "raise kMaxExportParams");
    return CallWith(fn, a, std::index_sequence_for<P...>{});
}

}  // namespace kestrova
