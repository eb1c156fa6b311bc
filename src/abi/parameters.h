// The parameter table (src/abi/parameters.cmake) as constant data: every
// parameter's type, role, length, defaults, front-end bounds and help, and
// the library's checks as ordered rules. The library walks the rules; the
// tool, the bindings, the tests and tools/generate read the rest. Depends
// only on the public header and the generated table, and allocates nothing.
#pragma once

#include <cmath>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "kestrova.h"
#include "kestrova_parameter_table.h"

namespace kestrova_parameters {

enum class Type { Int32, Double, Series };

// What a parameter is to its export.
enum class Role {
    Pairs,   // one of the ten pair series
    Input,   // a series only read
    Output,  // a series only written
    Inout,   // a series read, then rewritten in place
    Count,   // a number of bars
    Bar,     // a bar index
    Scalar,  // any other number
};

// What only the front ends refuse: nothing, a value that is not finite, or
// one outside [frontMin, frontMax].
enum class Front { None, Finite, Range };

struct Parameter {
    Type type;
    std::string_view name;
    Role role;
    std::string_view lengthFrom;  // arrays: the parameters that may give the length, first taken first
    bool hasDefault;
    double defaultValue;
    bool hasKitDefault;
    double kitDefault;  // the terminal kit's default, where it differs; else defaultValue
    Front front;
    double frontMin, frontMax;
    std::string_view help;
};

// A named value of an integer parameter; a front-only one is never passed
// to the library (a front end replaces it first).
struct NamedValue {
    std::string_view parameter;
    int value;
    std::string_view key;    // its name in code, CamelCase
    std::string_view label;  // its text in a choice
    bool frontOnly;
};

enum class Test {
    Above,             // refused when the value > bound
    Below,             // refused unless the value >= bound (NaN is refused)
    ZeroWhileNonzero,  // refused when the value is 0 or NaN while `other` is neither
};

struct Rule {
    std::string_view parameter;
    Test test;
    double bound;
    std::string_view other;  // ZeroWhileNonzero: the parameter that must be 0
    int status;
    std::string_view statusName;  // KESTROVA_E_<statusName>
};

#define KESTROVA_PARAMETER_TYPE_int32 Type::Int32
#define KESTROVA_PARAMETER_TYPE_double Type::Double
#define KESTROVA_PARAMETER_TYPE_series Type::Series
#define KESTROVA_PARAMETER_ROW(type, name, role, length, hasDefault, value, hasKit, kit, front, lo, hi, help) \
    {KESTROVA_PARAMETER_TYPE_##type, name, Role::role, length, hasDefault != 0, value, hasKit != 0, kit,     \
     Front::front, lo, hi, help},
inline constexpr Parameter kParameters[] = {KESTROVA_PARAMETERS(KESTROVA_PARAMETER_ROW)};
#undef KESTROVA_PARAMETER_ROW

#define KESTROVA_VALUE_ROW(name, value, key, label, frontOnly) {name, value, key, label, frontOnly != 0},
inline constexpr NamedValue kNamedValues[] = {KESTROVA_PARAMETER_VALUES(KESTROVA_VALUE_ROW)};
#undef KESTROVA_VALUE_ROW

#define KESTROVA_RULE_ROW(name, test, bound, other, status, statusName) \
    {name, Test::test, bound, other, status, statusName},
inline constexpr Rule kRules[] = {KESTROVA_RULES(KESTROVA_RULE_ROW)};
#undef KESTROVA_RULE_ROW

// The row of a parameter by its type and name, or nullptr.
constexpr const Parameter* Find(Type type, std::string_view name) {
    for (const Parameter& p : kParameters)
        if (p.name == name && p.type == type) return &p;
    return nullptr;
}

// The position of a number parameter's row in kParameters, or its size.
// The compile-time lookups below index the table rather than follow a
// pointer: gcc's UBSan instrumentation turns a pointer test into something
// a constant expression may not hold.
constexpr std::size_t NumberIndex(std::string_view name) {
    std::size_t i = 0;
    while (i < std::size(kParameters) && !(kParameters[i].name == name && kParameters[i].type != Type::Series)) ++i;
    return i;
}

// The row of a number parameter (int32 or double), or nullptr.
constexpr const Parameter* FindNumber(std::string_view name) {
    const std::size_t i = NumberIndex(name);
    return i < std::size(kParameters) ? &kParameters[i] : nullptr;
}

// The default of a number parameter, at compile time (an error for a
// parameter without one).
consteval double DefaultOf(std::string_view name) {
    const std::size_t i = NumberIndex(name);
    return i < std::size(kParameters) && kParameters[i].hasDefault ? kParameters[i].defaultValue
                                                                   : throw "parameter without a default";
}

// The help of a number parameter, at compile time.
consteval std::string_view HelpOf(std::string_view name) {
    const std::size_t i = NumberIndex(name);
    return i < std::size(kParameters) ? kParameters[i].help : throw "no such parameter";
}

// Whether `rule` refuses `value` (and `other`, the value of rule.other).
constexpr bool Refuses(const Rule& rule, double value, double other) {
    switch (rule.test) {
    case Test::Above: return value > rule.bound;
    case Test::Below: return !(value >= rule.bound);
    case Test::ZeroWhileNonzero: break;
    }
    const bool zero = value == 0.0 || value != value;
    const bool otherZero = other == 0.0 || other != other;
    return zero && !otherZero;
}

// The first rule whose parameters `takes` accepts and that refuses the
// values `valueOf` gives by name, or nullptr. `takes(name)` and
// `valueOf(name)` answer for the parameters of one call.
template <typename Takes, typename ValueOf>
constexpr const Rule* FirstRefusal(Takes&& takes, ValueOf&& valueOf) {
    for (const Rule& rule : kRules) {
        if (!takes(rule.parameter) || (!rule.other.empty() && !takes(rule.other))) continue;
        const double other = rule.other.empty() ? 0.0 : valueOf(rule.other);
        if (Refuses(rule, valueOf(rule.parameter), other)) return &rule;
    }
    return nullptr;
}

// Whether a front end refuses `value` for `p` before calling: a whole
// number for an integer, then the row's bound.
inline bool FrontRefuses(const Parameter& p, double value) {
    if (p.type == Type::Int32 && !(std::trunc(value) == value)) return true;
    switch (p.front) {
    case Front::None: return false;
    case Front::Finite: return !std::isfinite(value);
    case Front::Range: break;
    }
    return !(value >= p.frontMin && value <= p.frontMax);
}

}  // namespace kestrova_parameters
