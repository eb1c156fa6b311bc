// Calling any export by its name, its numbers by parameter name and its
// arrays by their role in the parameter table, through the positional call
// (abi/positional_call.h). This is how the tool, the tests, the benchmarks
// and the bindings reach a cluster layer: no code outside src/abi/ writes
// out a call of 18 to 24 arguments, and an export added to the list is
// callable without more code. Depends only on the public header and the
// generated tables, so that code linked with the DLL alone can use it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <type_traits>

#include "abi/parameters.h"
#include "abi/positional_call.h"
#include "kestrova.h"
#include "kestrova_export_table.h"
#include "layers/cluster_layers.h"

namespace kestrova {

// One export: its name, its parameters' names and roles in order, and its
// call from positional arguments (an int32 result as a double).
struct ExportEntry {
    std::string_view name;
    int paramCount;
    std::array<std::string_view, kMaxExportParams> params;
    double (*call)(const PositionalArgs&);
};

namespace detail {

template <typename... Names>
constexpr int CountOf(Names...) {
    return static_cast<int>(sizeof...(Names));
}

}  // namespace detail

// Every export of the list, in list order.
inline const std::array kExports = {
#define KESTROVA_ENTRY_ROW(fn, ...)                                                            \
    ExportEntry{#fn, detail::CountOf(__VA_ARGS__), {__VA_ARGS__},                              \
                [](const PositionalArgs& a) { return CallExport(&::fn, a); }},
    KESTROVA_EXPORT_PARAMS(KESTROVA_ENTRY_ROW)
#undef KESTROVA_ENTRY_ROW
};

// The roles of every export's parameters, in the same order as kExports.
inline const auto kExportRoles = [] {
    using kestrova_parameters::Role;
    std::array<std::array<Role, kMaxExportParams>, kExports.size()> roles{};
    std::size_t e = 0;
#define KESTROVA_ROLE_ROW(fn, ...) roles[e++] = {__VA_ARGS__};
    {
        using enum kestrova_parameters::Role;
        KESTROVA_EXPORT_ROLES(KESTROVA_ROLE_ROW)
    }
#undef KESTROVA_ROLE_ROW
    return roles;
}();

// The export named `name`; a name no export has is a fault of the caller's
// own table, and ends the program.
inline const ExportEntry& FindExport(std::string_view name) {
    for (const ExportEntry& e : kExports)
        if (e.name == name) return e;
    std::abort();
}

inline std::span<const kestrova_parameters::Role> RolesOf(const ExportEntry& e) {
    const auto at = static_cast<std::size_t>(&e - kExports.data());
    return {kExportRoles[at].data(), static_cast<std::size_t>(e.paramCount)};
}

// What a rolling export takes besides its layer's parameters.
struct RollingRange {
    std::int32_t bars = 0;
    std::int32_t first = 0;
    std::int32_t threads = 0;  // 0 or less: one per processor
};

// Calls the export `name` of a cluster layer: its numbers from `params` by
// name (and `bars`, `first`, `threads` from `range`), its pair series from
// `pairs` in pair order, its outputs from `outputs` in the export's order.
// Returns the export's result.
inline double CallLayerExport(std::string_view name, const kestrova_layers::Params& params,
                              const double* const* pairs, double* const* outputs, const RollingRange& range = {}) {
    using kestrova_parameters::Role;
    const ExportEntry& e = FindExport(name);
    const auto roles = RolesOf(e);
    PositionalArgs a;
    int pair = 0, output = 0;
    for (int i = 0; i < e.paramCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::string_view p = e.params[at];
        if (roles[at] == Role::Pairs) {
            a.series[at] = const_cast<double*>(pairs[pair++]);  // a rolling export only reads them
        } else if (roles[at] == Role::Output) {
            a.series[at] = outputs[output++];
        } else if (p == "bars" || p == "first" || p == "threads") {
            a.ints[at] = p == "bars" ? range.bars : p == "first" ? range.first : range.threads;
        } else {
            const kestrova_layers::Param param = kestrova_layers::ParamNamed(p);
            kestrova_layers::WithField(params, param, [&](const auto& field) {
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>, double>) a.reals[at] = field;
                else a.ints[at] = field;
            });
        }
    }
    return e.call(a);
}

}  // namespace kestrova
