// The table of array lengths the simulated terminal checks each imported
// call against (tools/terminal/translate.py reads it), from the parameter
// table: one line per array parameter of an export,
//   FUNCTION ARRAY LENGTH VERB [MIN MAX]
// ARRAY and LENGTH parameter positions from 0 (the array must hold the
// value of the parameter at LENGTH elements), VERB what the call does with
// the array: reads, writes or rewrites; MIN and MAX the values of that
// parameter the library's rules accept (outside them the call is refused
// and touches no array).
#include <cstdio>
#include <string>
#include <vector>

#include "abi/parameters.h"
#include "blocks.h"
#include "kestrova_export_table.h"

namespace kestrova_generate {
namespace {

using Role = kestrova_parameters::Role;

struct ExportShape {
    std::string name;
    std::vector<std::string> parameters;
    std::vector<Role> roles;
};

std::vector<ExportShape> Shapes() {
    std::vector<ExportShape> shapes;
#define KESTROVA_SHAPE_PARAMS(exportName, ...) shapes.push_back({#exportName, {__VA_ARGS__}, {}});
    KESTROVA_EXPORT_PARAMS(KESTROVA_SHAPE_PARAMS)
#undef KESTROVA_SHAPE_PARAMS
    using enum kestrova_parameters::Role;
#define KESTROVA_SHAPE_ROLES(exportName, ...)                   \
    for (auto& shape : shapes)                                  \
        if (shape.name == #exportName) shape.roles = {__VA_ARGS__};
    KESTROVA_EXPORT_ROLES(KESTROVA_SHAPE_ROLES)
#undef KESTROVA_SHAPE_ROLES
    return shapes;
}

int Position(const ExportShape& shape, const std::string& parameter) {
    for (std::size_t i = 0; i < shape.parameters.size(); ++i)
        if (shape.parameters[i] == parameter) return static_cast<int>(i);
    return -1;
}

// A pair series is smoothed in place by a cluster call (`count` elements)
// and only read by a rolling one (`bars`).
const char* Verb(Role role, const std::string& length) {
    switch (role) {
    case Role::Input: return "reads";
    case Role::Output: return "writes";
    case Role::Pairs: return length == "count" ? "rewrites" : "reads";
    default: return "rewrites";
    }
}

// " MIN MAX" from the library's rules on `parameter`, or "".
std::string Accepted(const std::string& parameter) {
    double low = -2147483648.0, high = 2147483647.0;
    bool ruled = false;
    for (const auto& rule : kestrova_parameters::kRules) {
        if (rule.parameter != parameter) continue;
        if (rule.test == kestrova_parameters::Test::Above) high = rule.bound, ruled = true;
        if (rule.test == kestrova_parameters::Test::Below) low = rule.bound, ruled = true;
    }
    if (!ruled) return "";
    char text[48];
    std::snprintf(text, sizeof text, " %lld %lld", static_cast<long long>(low), static_cast<long long>(high));
    return text;
}

}  // namespace

std::string ImportLengths() {
    const std::vector<ExportShape> shapes = Shapes();
    std::string text = "# Generated from src/abi/parameters.cmake by tools/generate; do not edit.\n";
#define KESTROVA_IMPORT_LENGTH(exportName, array, from)                                                 \
    for (const auto& shape : shapes) {                                                                 \
        if (shape.name != #exportName) continue;                                                       \
        const int a = Position(shape, array), l = Position(shape, from);                               \
        text += shape.name + " " + std::to_string(a) + " " + std::to_string(l) + " " +                \
                Verb(shape.roles.at(static_cast<std::size_t>(a)), from) + Accepted(from) + "\n";      \
    }
    KESTROVA_EXPORT_LENGTHS(KESTROVA_IMPORT_LENGTH)
#undef KESTROVA_IMPORT_LENGTH
    return text;
}

}  // namespace kestrova_generate
