// The blocks of the MQL import files (MQL4 and MQL5 alike: both read `int`
// as 32 bits and pass `double &name[]` as a pointer to element 0).
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

#include "abi/statuses.h"
#include "blocks.h"
#include "export_list.h"
#include "statuses.h"
#include "text.h"

namespace kestrova_generate {
namespace {

// Column limit for the declarations and the comments of these blocks; WrapList and TrailingComment
// break their lines to stay within it.
constexpr int kWidth = 120;

// Parameter names that are reserved words in MQL, and what the import files
// call them instead.
const std::map<std::string, std::string> kRenames = {{"input", "source"}};

// Only a whole name found in the table is replaced; every other name passes through unchanged.
std::string MqlName(const std::string& name) {
    const auto found = kRenames.find(name);
    return found == kRenames.end() ? name : found->second;
}

// Any type other than int32 and double comes out as an array passed by reference, so a new scalar
// type needs its own branch here.
std::string MqlParameter(const Parameter& p) {
    if (p.type == "int32") return "int " + MqlName(p.name);
    if (p.type == "double") return "double " + MqlName(p.name);
    return "double &" + MqlName(p.name) + "[]";
}

// "int" is padded to the six characters of "double" so that the function names line up; any type
// but int32 is declared as double.
std::string MqlResult(const std::string& type) { return type == "int32" ? "int   " : "double"; }

}  // namespace

std::string MqlImports() {
    std::string text;
    for (const auto& [from, to] : kRenames)
        text += "// The parameter the library calls \"" + from + "\" is named \"" + to + "\" here: " + from +
                " is\n// a reserved word in MQL.\n";
    text += "#import \"Kestrova.dll\"\n";
    for (const auto& e : ExportList()) {
        // A section entry gives only a heading, so its parameters and result are not looked at.
        if (e.section) {
            text += "// ---- " + e.title + "\n";
            continue;
        }
        std::vector<std::string> params;
        for (const auto& p : e.parameters) params.push_back(MqlParameter(p));
        // With 1000 lines allowed, the parameters stay aligned after the opening parenthesis; the
        // layout broken after the head is left for a parameter too wide to fit there.
        text += WrapList(MqlResult(e.result) + " " + e.name + "(", params, ");", kWidth, 1000, 0) + "\n";
    }
    return text + "#import\n";
}

}  // namespace kestrova_generate

namespace kestrova_generate {
namespace {

// A text as an MQL string literal; the tables hold no character that would
// need escaping.
std::string Quoted(const std::string& text) {
    // Nothing is escaped: a quote, backslash or line break stops the generation, because it would
    // end or change the literal in the MQL source.
    if (text.find_first_of("\"\\\n") != std::string::npos)
        throw std::logic_error("text not fit for an MQL string: " + text);
    return "\"" + text + "\"";
}

// Writes a one-line MQL function from a table entry. The formula follows "return" directly, so it
// has to begin with a blank or a parenthesis.
std::string ClusterCodeFunction(const kestrova::ClusterStatusEntry& c, const std::string& function) {
    std::string params;
    std::istringstream names(c.arguments);
    // Skipping blanks before each name turns "a, b" into "const int a, const int b"; an empty
    // argument list gives "()".
    for (std::string name; std::getline(names >> std::ws, name, ',');)
        params += (params.empty() ? "const int " : ", const int ") + name;
    return "int " + function + "(" + params + ") { return" + c.formula + "; }\n";
}

}  // namespace

std::string MqlConstants() {
    std::string text =
        "// Largest bar count or window length; smallest non-empty one.\n"
        "#define KESTROVA_MAX_BARS " + std::to_string(KESTROVA_MAX_BARS) + "\n"
        "#define KESTROVA_MIN_BARS " + std::to_string(KESTROVA_MIN_BARS) + "\n\n"
        "// Status codes, returned in place of a result (as an int, or as a double of\n"
        "// the same value by the functions with a double result).\n";
    for (const auto& s : kestrova::kStatuses) {
        std::string define = std::string("#define KESTROVA_E_") + s.name;
        define.append(std::max<int>(1, 37 - static_cast<int>(define.size())), ' ');
        define += '(';
        define += std::to_string(s.code);
        define += ')';
        text += TrailingComment(define, 44, "//", kestrova::Meaning(s), "", kWidth) + "\n";
    }
    text += "\n// Cluster codes of the raw layer. Blocks: " + BlockNumbers() + ".\n";
    for (const auto* c : {&kestrova::kClusterCorrelationStatus, &kestrova::kClusterScalingStatus}) {
        std::string summary = c->summary;
        summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
        text += TrailingComment("", 0, "//", summary + ".", "", kWidth) + "\n";
    }
    text += ClusterCodeFunction(kestrova::kClusterCorrelationStatus, "KestrovaClusterCorrelationCode");
    text += ClusterCodeFunction(kestrova::kClusterScalingStatus, "KestrovaClusterScalingCode");
    text += "\n// Channels of GetNormDiffIndexPair and GetNDIRHTSignals, in the order of the\n"
            "// ten pair arrays.\n";
    for (int p = 0; p < kestrova::kPairCount; ++p)
        text += "#define KESTROVA_CHANNEL_" + std::string(kestrova_layers::kPairNames[p]) + " " +
                std::to_string(p + 1) + "\n";
    return text;
}

std::string MqlStatusText() {
    std::string text =
        "// A short text for any result of a Kestrova function: \"ok\" for a result that\n"
        "// is not a failure, otherwise what went wrong. Note that GetPairCorrLinear\n"
        "// may return a coefficient of exactly -1.0 for two opposed windows of valid\n"
        "// length; only the window length tells it apart from status -1.\n"
        "string KestrovaStatusText(const double result)\n"
        "{\n"
        "   if(!MathIsValidNumber(result))\n"
        "      return(" + Quoted(kestrova::kNotANumberMeaning) + ");\n"
        "   if(result >= 0.0)\n"
        "      return(\"ok\");\n"
        "   if(result != MathRound(result) || result < " + std::to_string(LowestStatus()) + ".0)\n"
        "      return(" + Quoted(kestrova::kNegativeProductMeaning) + ");\n"
        "   switch((int)result)\n"
        "   {\n";
    for (const auto& s : kestrova::kStatuses)
        text += std::string("      case KESTROVA_E_") + s.name + ": return(" + Quoted(kestrova::Meaning(s)) + ");\n";
    for (int block = 1; block <= kestrova::kCurrencyCount; ++block) {
        for (int k = 0; k < kestrova::kClusterCorrelationCount; ++k) {
            const int code = KESTROVA_E_CLUSTER_CORRELATION(block, k);
            text += "      case " + std::to_string(code) + ": return(" + Quoted(kestrova::StatusMeaning(code)) + ");\n";
        }
        const int code = KESTROVA_E_CLUSTER_SCALING(block);
        text += "      case " + std::to_string(code) + ": return(" + Quoted(kestrova::StatusMeaning(code)) + ");\n";
    }
    return text + "   }\n   return(" + Quoted(kestrova::kNegativeProductMeaning) + ");\n}\n";
}

}  // namespace kestrova_generate
