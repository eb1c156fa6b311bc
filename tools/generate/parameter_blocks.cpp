// The blocks made from the parameter table: the terminal kit's defaults and
// pair channels, and the Python package's data module.
#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "abi/parameters.h"
#include "blocks.h"
#include "layers/cluster_layers.h"
#include "text.h"

namespace kestrova_generate {
namespace {

using kestrova_parameters::Front;
using kestrova_parameters::kNamedValues;
using kestrova_parameters::kParameters;
using kestrova_parameters::Parameter;
using kestrova_parameters::Type;

// The shortest text that reads back as `value`; a double keeps a decimal
// point or an exponent ("1.0", "0.1", "1e-09").
std::string Number(double value, Type type) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (type == Type::Double && text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

std::string Upper(std::string_view name) {
    std::string text(name);
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

// A text as a double-quoted literal of MQL or Python; the table holds no
// character either would read otherwise.
std::string Quoted(std::string_view text) {
    if (text.find_first_of("\"\\\n") != std::string_view::npos)
        throw std::logic_error("text not fit for a string literal: " + std::string(text));
    std::string quoted = "\"";
    quoted += text;
    return quoted += "\"";
}

// "ChartPair" -> "CHART_PAIR".
std::string UpperWords(std::string_view key) {
    std::string text;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i > 0 && key[i] >= 'A' && key[i] <= 'Z') text += '_';
        text += key[i];
    }
    return Upper(text);
}

// A default as the kit writes it: a named value by its name (the enum
// member, or the constant of a front-only value other than the channel's,
// whose front-only values are members of the pair input's enum), else the
// number.
std::string MqlValue(const Parameter& p, double value) {
    for (const auto& v : kNamedValues) {
        if (v.parameter != p.name || v.value != value) continue;
        if (v.frontOnly && p.name != "channel") return "KESTROVA_" + Upper(p.name) + "_" + UpperWords(v.key);
        return "Kestrova" + std::string(v.key);
    }
    return Number(value, p.type);
}

// The layer parameters the kit has inputs for, in the table's order.
bool IsLayerParameter(const Parameter& p) {
    for (const auto& info : kestrova_layers::kParams)
        if (info.name == p.name && p.type != Type::Series) return true;
    return false;
}

// The names Python's data module gives the table's enumerations, in their
// order.
constexpr std::string_view kTypeNames[] = {"int32", "double", "series"};
constexpr std::string_view kRoleNames[] = {"pairs", "input", "output", "inout", "count", "bar", "scalar"};
constexpr std::string_view kTestNames[] = {"above", "below", "zero_while_nonzero"};

template <std::size_t N, typename E>
std::string NameOf(const std::string_view (&names)[N], E value) {
    return std::string(names[static_cast<std::size_t>(value)]);
}

std::string PythonOptional(bool has, double value, Type type) { return has ? Number(value, type) : "None"; }

std::string PythonFront(const Parameter& p) {
    switch (p.front) {
    case Front::None: return "None";
    case Front::Finite: return "\"finite\"";
    case Front::Range: break;
    }
    std::string range = "(";
    range += Number(p.frontMin, p.type);
    range += ", ";
    range += Number(p.frontMax, p.type);
    return range += ")";
}

}  // namespace

std::string MqlDefaults() {
    // The named values of `mode` are the kit's choice of smoothing.
    std::string text = "// The smoothing of the ten pair series, as the tool's --mode.\nenum KestrovaSmoothing\n{\n";
    std::vector<std::string> members;
    for (const auto& v : kNamedValues)
        if (v.parameter == "mode") members.push_back("   Kestrova" + std::string(v.key) + " = " + std::to_string(v.value));
    for (std::size_t m = 0; m < members.size(); ++m) {
        if (m + 1 < members.size()) members[m] += ",";
        members[m].append(std::max<int>(1, 30 - static_cast<int>(members[m].size())), ' ');
    }
    std::size_t m = 0;
    for (const auto& v : kNamedValues)
        if (v.parameter == "mode") text += members[m++] + "// " + std::string(v.label) + "\n";
    text += "};\n";
    for (const auto& v : kNamedValues) {
        if (!v.frontOnly) continue;
        text += "\n// " + std::string(v.label) + ": a " + std::string(v.parameter) +
                " the kit's programs take and replace before they call the library.\n" + "#define KESTROVA_" +
                Upper(v.parameter) + "_" + UpperWords(v.key) + " " + std::to_string(v.value) + "\n";
    }
    text += "\n// Layer parameters, as the tool's options of the same names.\n";
    for (const Parameter& p : kParameters) {
        if (!IsLayerParameter(p)) continue;
        const double value = p.hasKitDefault ? p.kitDefault : p.defaultValue;
        std::string define = "#define KESTROVA_DEFAULT_" + Upper(p.name);
        define.append(std::max<int>(1, 35 - static_cast<int>(define.size())), ' ');
        text += define + MqlValue(p, value) + "\n";
    }
    text += "\n// A pair by its channel: the order of the ten pair arrays (and the front-only\n// channels, such as the chart's pair).\nenum KestrovaPairChannel\n{\n";
    for (const auto& v : kNamedValues) {
        if (v.parameter != "channel" || !v.frontOnly) continue;
        std::string member = "   Kestrova" + std::string(v.key) + " = " + std::to_string(v.value) + ",";
        member.append(std::max<int>(1, 23 - static_cast<int>(member.size())), ' ');
        text += member + "// " + std::string(v.label) + "\n";
    }
    for (int p = 0; p < kestrova_layers::kPairCount; ++p) {
        const std::string name(kestrova_layers::kPairNames[static_cast<std::size_t>(p)]);
        std::string member = "   Kestrova" + name + " = " + std::to_string(p + 1);
        if (p + 1 < kestrova_layers::kPairCount) member += ",";
        member.append(std::max<int>(1, 23 - static_cast<int>(member.size())), ' ');
        text += member + "// " + name + "\n";
    }
    text += "};\n\n// The ten pairs in channel order.\nstring KestrovaPairNames[" +
            std::to_string(kestrova_layers::kPairCount) + "] =\n{\n   ";
    for (int p = 0; p < kestrova_layers::kPairCount; ++p) {
        if (p > 0) text += ", ";
        text += Quoted(kestrova_layers::kPairNames[static_cast<std::size_t>(p)]);
    }
    return text + "\n};\n";
}

std::string PythonParameters() {
    std::string text =
        "# Every parameter by (type, name): role, where an array's length comes\n"
        "# from (the first of these its export takes), default, the kit's default,\n"
        "# the front ends' bound (None, \"finite\" or (min, max), inclusive) and help.\n"
        "PARAMETERS = {\n";
    for (const Parameter& p : kParameters) {
        std::string length = "(";
        int names = 0;
        for (std::size_t at = 0; at < p.lengthFrom.size(); ++names) {
            const std::size_t space = std::min(p.lengthFrom.find(' ', at), p.lengthFrom.size());
            if (names > 0) length += ", ";
            length += Quoted(p.lengthFrom.substr(at, space - at));
            at = space + 1;
        }
        length += names == 1 ? ",)" : ")";
        text += "    (" + Quoted(NameOf(kTypeNames, p.type)) + ", " + Quoted(p.name) + "): {\n" +
                "        \"role\": " + Quoted(NameOf(kRoleNames, p.role)) + ", \"length\": " + length +
                ", \"default\": " + PythonOptional(p.hasDefault, p.defaultValue, p.type) +
                ", \"kit_default\": " + PythonOptional(p.hasDefault || p.hasKitDefault, p.kitDefault, p.type) +
                ",\n        \"front\": " + PythonFront(p) + ", \"help\": " + Quoted(p.help) + "},\n";
    }
    text += "}\n\n# Named values of integer parameters: (parameter, value, key, label, front\n"
            "# only: never passed to the library).\nNAMED_VALUES = (\n";
    for (const auto& v : kNamedValues)
        text += "    (" + Quoted(v.parameter) + ", " + std::to_string(v.value) + ", " + Quoted(v.key) + ", " +
                Quoted(v.label) + ", " + (v.frontOnly ? "True" : "False") + "),\n";
    text +=
        ")\n\n"
        "# The library's checks in the order it applies them: (parameter, test,\n"
        "# bound, other parameter or None, status). above: refused when value >\n"
        "# bound; below: refused unless value >= bound; zero_while_nonzero: refused\n"
        "# when value is 0 or NaN while the other is neither.\n"
        "RULES = (\n";
    for (const auto& r : kestrova_parameters::kRules) {
        text += "    (" + Quoted(r.parameter) + ", " + Quoted(NameOf(kTestNames, r.test)) + ", " +
                Number(r.bound, kestrova_parameters::FindNumber(r.parameter)->type) + ", " +
                (r.other.empty() ? std::string("None") : Quoted(r.other)) + ", " + std::to_string(r.status) + "),\n";
    }
    text += ")\n\n# The elements every array of an export must hold, by the parameter giving it.\nLENGTHS = {\n";
    std::string current;
#define KESTROVA_LENGTH_ROW(exportName, array, from)                              \
    if (current != #exportName) {                                              \
        if (!current.empty()) text += "},\n";                                 \
        current = #exportName;                                                 \
        text += "    " + Quoted(current) + ": {";                              \
    } else {                                                                   \
        text += ", ";                                                          \
    }                                                                          \
    text += Quoted(array) + std::string(": ") + Quoted(from);
    KESTROVA_EXPORT_LENGTHS(KESTROVA_LENGTH_ROW)
#undef KESTROVA_LENGTH_ROW
    if (!current.empty()) text += "},\n";
    text += "}\n\n# A cluster function's (or its rolling form's) result is a failure when it is\n"
            "# NaN or below the function's bound.\nFAILURE_BELOW = {\n";
#define KESTROVA_FAILURE_ROW(exportName, below, name) \
    text += "    " + Quoted(#exportName) + ": " + Number(below, Type::Double) + ",\n";
    KESTROVA_FAILURE_BOUNDS(KESTROVA_FAILURE_ROW)
#undef KESTROVA_FAILURE_ROW
    return text + "}\n";
}

// The kit's size checks (mql/Include/KestrovaCalls.mqh): per export, the
// parameter whose value every one of its arrays must hold, as a define the
// kit's helpers use with parameters of the same names; an export whose
// arrays differ gets one define per array.
std::string MqlCallLengths() {
    struct Length {
        std::string exportName, array, from;
    };
    std::vector<Length> lengths;
#define KESTROVA_LENGTH_ROW(exportName, array, from) lengths.push_back({#exportName, array, from});
    KESTROVA_EXPORT_LENGTHS(KESTROVA_LENGTH_ROW)
#undef KESTROVA_LENGTH_ROW
    std::string text =
        "// The elements every array of an export must hold, inputs and outputs alike: the value of the\n"
        "// parameter named.\n";
    for (std::size_t i = 0; i < lengths.size();) {
        std::size_t end = i;
        bool same = true;
        while (end < lengths.size() && lengths[end].exportName == lengths[i].exportName) {
            same = same && lengths[end].from == lengths[i].from;
            ++end;
        }
        for (std::size_t k = i; k < (same ? i + 1 : end); ++k) {
            std::string define = "#define KESTROVA_LENGTH_" + lengths[k].exportName + (same ? "" : "_" + lengths[k].array);
            define.append(std::max<int>(1, 52 - static_cast<int>(define.size())), ' ');
            text += define + lengths[k].from + "\n";
        }
        i = end;
    }
    return text;
}

std::string MqlClusterFailed() {
    struct Bound {
        std::string exportName, rule;
    };
    struct Rule {
        std::string name;
        double below;
        std::string why;
    };
    std::vector<Bound> bounds;
    std::vector<Rule> rules;
#define KESTROVA_FAILURE_ROW(exportName, below, rule) bounds.push_back({#exportName, rule});
    KESTROVA_FAILURE_BOUNDS(KESTROVA_FAILURE_ROW)
#undef KESTROVA_FAILURE_ROW
#define KESTROVA_FAILURE_RULE(name, below, why) rules.push_back({name, below, why});
    KESTROVA_FAILURE_RULES(KESTROVA_FAILURE_RULE)
#undef KESTROVA_FAILURE_RULE
    std::string text;
    for (const Rule& rule : rules) {
        std::vector<std::string> exports;
        for (const Bound& b : bounds)
            if (b.rule == rule.name) exports.push_back(b.exportName);
        std::string which = exports.size() > 2 ? std::string("every other cluster function") : exports.at(0);
        if (exports.size() == 2) which += " and " + exports[1];
        const std::string below = Number(rule.below, Type::Double);
        if (!text.empty()) text += "\n";
        text += TrailingComment("", 0, "//",
                                "True when a result of " + which +
                                    " means that its outputs were not computed: NaN, or a result below " + below +
                                    " (" + rule.why + ").",
                                "", 80) +
                "\nbool Kestrova" + rule.name + "Failed(const double result)\n{\n" +
                "   return(!MathIsValidNumber(result) || result < " + below + ");\n}\n";
    }
    return text;
}

}  // namespace kestrova_generate
