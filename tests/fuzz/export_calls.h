// Calls any export of the export list by the names of its parameters.
//
// A series' role (read, rewritten, a pair series, written) is the parameter
// table's; a number's name gives the values drawn for it (a window bound, a
// bar count, a smoothing parameter). The roles tell how many elements of
// every series the call may touch. The fuzz harnesses and
// the load test draw a call's arguments, give every series exactly that many
// elements in an allocation of its own, and run the call; an export added to
// the list is covered without further code.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "abi/layer_call.h"
#include "abi/parameters.h"
#include "abi/positional_call.h"
#include "kestrova.h"
#include "kestrova_export_table.h"

namespace kestrova_calls {

enum class Role {
    Start, End, Count, Mode, Channel,                       // int32
    Bars, FirstBar, Threads,                                // int32, the rolling exports'
    Top, Bottom, Width, Damping, Shift, Scale, Softening,   // double
    Input,    // series read only: first, second, input
    InPlace,  // series read and rewritten in place: series
    Pair,     // the ten pair series of the cluster exports: smoothed in place,
              // only read by the rolling exports (bars elements each)
    Output,   // series written
};

enum class Kind { Int, Real, Series };

inline Kind KindOf(Role r) {
    if (r <= Role::Threads) return Kind::Int;
    if (r <= Role::Softening) return Kind::Real;
    return Kind::Series;
}

struct NamedRole {
    std::string_view name;
    Role role;
};

// The numbers, by name: what the harnesses draw for each.
inline constexpr NamedRole kRoles[] = {
    {"start", Role::Start}, {"end", Role::End}, {"count", Role::Count}, {"mode", Role::Mode},
    {"channel", Role::Channel}, {"bars", Role::Bars}, {"first", Role::FirstBar},
    {"threads", Role::Threads}, {"top", Role::Top}, {"bottom", Role::Bottom},
    {"width", Role::Width}, {"damping", Role::Damping}, {"shift", Role::Shift},
    {"scale", Role::Scale}, {"softening", Role::Softening},
};

// A series' role from its role in the parameter table.
inline Role SeriesRole(kestrova_parameters::Role role) {
    switch (role) {
    case kestrova_parameters::Role::Pairs: return Role::Pair;
    case kestrova_parameters::Role::Inout: return Role::InPlace;
    case kestrova_parameters::Role::Output: return Role::Output;
    default: break;
    }
    return Role::Input;
}

inline constexpr std::size_t kMaxParams = kestrova::kMaxExportParams;

// The arguments of one call, by parameter position.
using Args = kestrova::PositionalArgs;
using kestrova::CallExport;

template <typename T> constexpr Kind KindOfType() {
    if constexpr (std::is_same_v<T, std::int32_t>) return Kind::Int;
    else if constexpr (std::is_same_v<T, double>) return Kind::Real;
    else return Kind::Series;
}

template <typename R, typename... P>
std::vector<Kind> KindsOf(R(KESTROVA_CALL*)(P...)) {
    return {KindOfType<P>()...};
}

struct Export {
    const char* name;
    std::vector<std::string_view> names;  // the parameters' names
    std::vector<Role> roles;
    double (*call)(const Args&);  // the result, an int32 result as a double
    std::string problem;          // why the names do not fit the prototype, or empty

    // A rolling export: its pair series are only read.
    bool Rolling() const { return Has(Role::Bars); }
    bool Has(Role r) const {
        for (Role x : roles)
            if (x == r) return true;
        return false;
    }
    std::size_t IndexOf(Role r) const {
        for (std::size_t i = 0; i < roles.size(); ++i)
            if (roles[i] == r) return i;
        return roles.size();
    }
};

inline Export Describe(const char* name, std::vector<std::string_view> names, std::vector<Kind> kinds,
                       double (*call)(const Args&)) {
    Export e{name, names, {}, call, {}};
    if (names.size() != kinds.size() || names.size() > kMaxParams)
        e.problem = std::string(name) + ": the list's parameter count differs from the header's";
    const auto tableRoles = kestrova::RolesOf(kestrova::FindExport(name));
    for (std::size_t i = 0; i < names.size() && e.problem.empty(); ++i) {
        if (kinds[i] == Kind::Series) {
            e.roles.push_back(SeriesRole(tableRoles[i]));
            continue;
        }
        const NamedRole* found = nullptr;
        for (const auto& r : kRoles)
            if (r.name == names[i] && KindOf(r.role) == kinds[i]) found = &r;
        if (!found) {
            e.problem = std::string(name) + ": no role for the number '" + std::string(names[i]) + "'";
        } else {
            e.roles.push_back(found->role);
        }
    }
    return e;
}

// Every export of the list, in list order.
inline const std::vector<Export>& AllExports() {
    static const std::vector<Export> all = {
#define KESTROVA_CALLS_ROW(fn, ...)                                                     \
    Describe(#fn, {__VA_ARGS__}, KindsOf(&::fn), [](const Args& a) { return CallExport(&::fn, a); }),
        KESTROVA_EXPORT_PARAMS(KESTROVA_CALLS_ROW)
#undef KESTROVA_CALLS_ROW
    };
    return all;
}

// Every mismatch between the list's names and the header, one per line.
inline std::string TableProblems() {
    std::string all;
    for (const auto& e : AllExports())
        if (!e.problem.empty()) all += e.problem + "\n";
    return all;
}

// A call ready to run: its arguments, the range of elements it may touch and
// the contents of every series before the call.
struct Call {
    const Export* target = nullptr;
    Args args;
    int status = 0;           // what validation must return; 0 when it passes (set before Settle)
    std::int64_t first = 0;   // first element the call may touch: start, or 0
    std::int64_t length = 0;  // elements it may touch; 0 when validation fails
    // Per parameter position: the series' contents (empty for scalars), and
    // the position of the series it shares (product = first, output = input),
    // or -1.
    std::vector<std::vector<double>> contents;
    std::vector<int> sharedWith;

    // Fills first and length from the window or count and the status.
    void Settle() {
        first = target->Has(Role::Start) ? args.ints[target->IndexOf(Role::Start)] : 0;
        length = 0;
        if (status == 0 && target->Rolling()) {
            length = std::max<std::int64_t>(args.ints[target->IndexOf(Role::Bars)], 0);
        } else if (status == 0) {
            length = target->Has(Role::Start)
                         ? std::int64_t{args.ints[target->IndexOf(Role::End)]} - first
                         : args.ints[target->IndexOf(Role::Count)];
        }
        contents.assign(target->roles.size(), {});
        sharedWith.assign(target->roles.size(), -1);
    }
};

// The series of one call, each in an allocation of exactly the elements the
// call may touch, so that any access outside them lands outside every
// allocation. Each export receives its series shifted back by `first`, so
// that element `first` is the allocation's first element.
class BoundCall {
public:
    explicit BoundCall(const Call& c) : call_(c), args_(c.args), owned_(c.target->roles.size()) {}

    // False when the shifted pointer would leave the address space, which a
    // real caller's array never does.
    bool Bind() {
        const auto& roles = call_.target->roles;
        for (std::size_t i = 0; i < roles.size(); ++i) {
            if (KindOf(roles[i]) != Kind::Series || call_.sharedWith[i] >= 0) continue;
            owned_[i].reset(new double[static_cast<std::size_t>(call_.length)]);
            const auto& src = call_.contents[i];
            for (std::int64_t k = 0; k < call_.length; ++k)
                owned_[i][static_cast<std::size_t>(k)] = src[static_cast<std::size_t>(k)];
            if (!Shifted(owned_[i].get(), args_.series[i])) return false;
        }
        for (std::size_t i = 0; i < roles.size(); ++i)
            if (call_.sharedWith[i] >= 0) args_.series[i] = args_.series[static_cast<std::size_t>(call_.sharedWith[i])];
        return true;
    }

    double Run() { return call_.target->call(args_); }

    // Element k of the window of series parameter i, after the call.
    const double* Window(std::size_t i) const {
        const int shared = call_.sharedWith[i];
        return owned_[shared >= 0 ? static_cast<std::size_t>(shared) : i].get();
    }

private:
    bool Shifted(double* base, double*& out) const {
        // Formed as an address, not by pointer arithmetic outside the
        // allocation; the export adds `first` back.
        const auto address = reinterpret_cast<std::uintptr_t>(base);
        const std::uint64_t bytes = static_cast<std::uint64_t>(call_.first < 0 ? -call_.first : call_.first) * sizeof(double);
        if (call_.first > 0 && address < bytes) return false;
        if (bytes > UINTPTR_MAX) return false;
        if (call_.first < 0 && UINTPTR_MAX - address < bytes) return false;
        const std::uintptr_t shifted = call_.first >= 0 ? address - bytes : address + bytes;
        out = reinterpret_cast<double*>(shifted);
        return true;
    }

    const Call& call_;
    Args args_;
    std::vector<std::unique_ptr<double[]>> owned_;
};

}  // namespace kestrova_calls
