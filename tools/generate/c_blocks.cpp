// The blocks of include/kestrova.h.
#include <cctype>
#include <map>

#include "abi/statuses.h"
#include "blocks.h"
#include "export_list.h"
#include "statuses.h"
#include "text.h"

namespace kestrova_generate {
namespace {

// The header's line width, as in the rest of the file.
constexpr int kWidth = 100;
// Section headings are ruled to this width.
constexpr int kHeadingWidth = 77;

// CPrototypes looks types up with at(), so a type in the export list that has no entry here stops
// the generator with std::out_of_range.
const std::map<std::string, std::string> kCTypes = {
    {"int32", "int32_t"}, {"double", "double"}, {"series", "double*"}};

// A result's type: double results are spelled KESTROVA_DOUBLE_RESULT, which
// the header defines (long double inside the 32-bit DLL, double elsewhere).
std::string ResultType(const std::string& type) {
    return type == "double" ? "KESTROVA_DOUBLE_RESULT" : kCTypes.at(type);
}

std::string Heading(const std::string& title) {
    std::string line = "/* ---- " + title + " ";
    line.append(std::max<int>(4, kHeadingWidth - 3 - static_cast<int>(line.size())), '-');
    return line + " */";
}

// A blank line, then the comment.
void AppendComment(std::string& text, const std::string& doc) {
    text += "\n";
    text += CComment(doc);
    text += "\n";
}

}  // namespace

std::string CPrototypes() {
    std::string text;
    bool first = true;
    for (const auto& e : ExportList()) {
        if (e.section) {
            if (!first) text += "\n";
            text += Heading(e.title);
            text += "\n";
            if (!e.doc.empty()) AppendComment(text, e.doc);
        } else {
            if (!e.doc.empty()) AppendComment(text, e.doc);
            std::vector<std::string> params;
            for (const auto& p : e.parameters) params.push_back(kCTypes.at(p.type) + " " + p.name);
            text += WrapList("KESTROVA_API " + ResultType(e.result) + " KESTROVA_CALL " + e.name + "(", params,
                             ");", kWidth, 2, 4) +
                    "\n";
        }
        first = false;
    }
    return text;
}

std::string CStatuses() {
    std::string text = "/* Status codes, returned in place of a result. */\n";
    for (const auto& s : kestrova::kStatuses) {
        const std::string define =
            std::string("#define KESTROVA_E_") + s.name + " (" + std::to_string(s.code) + ")";
        text += TrailingComment(define, 41, "/*", kestrova::Meaning(s), "*/", kWidth) + "\n";
    }
    std::string cluster = "Cluster codes of the raw layer. Blocks: " + BlockNumbers() + ".";
    for (const auto* c : {&kestrova::kClusterCorrelationStatus, &kestrova::kClusterScalingStatus}) {
        std::string summary = c->summary;
        summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
        cluster += " " + summary + ".";
    }
    text += '\n';
    text += TrailingComment("", 0, "/*", cluster, "*/", kWidth);
    text += '\n';
    for (const auto* c : {&kestrova::kClusterCorrelationStatus, &kestrova::kClusterScalingStatus})
        text += std::string("#define KESTROVA_E_") + c->name + "(" + c->arguments + ") " + c->formula + "\n";
    return text;
}

}  // namespace kestrova_generate
