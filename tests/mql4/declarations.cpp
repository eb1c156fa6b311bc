/*
 * Reads function declarations out of C header text and MQL4 import text into one list form, then
 * describes the mismatches between two such lists, one string each. Both parsers strip comments
 * and squeeze white space first, so their patterns allow for single blanks only, and both map
 * types to shared names before storing them. Text that fails as a whole declaration goes to the
 * errors, while an unreadable parameter keeps its place with a type starting with "?".
 * CompareDeclarations sees only the lists, so a caller has to look at the errors as well.
 */
#include "declarations.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace kestrova_mql4 {
namespace {

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Collapses every run of white space into one blank.
std::string Squeeze(const std::string& s) {
    static const std::regex space(R"(\s+)");
    return Trim(std::regex_replace(s, space, " "));
}

// Empty parts between separators are kept, but nothing follows a final separator: "a,,b" gives
// three parts, "a;" gives one and an empty string none.
std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// Drops preprocessor lines, continuation lines included.
std::string DropPreprocessorLines(const std::string& text) {
    std::string kept;
    bool continued = false;
    for (const std::string& line : Split(text, '\n')) {
        const std::string trimmed = Trim(line);
        // The macro's own #define has to go, or the search for KESTROVA_API in ParseHeaderExports
        // would take it for the start of an export.
        const bool directive = continued || (!trimmed.empty() && trimmed[0] == '#');
        // Tested on the trimmed line, so a carriage return or blank after the backslash does not
        // hide the continuation.
        continued = directive && !trimmed.empty() && trimmed.back() == '\\';
        if (!directive) kept += line;
        kept += '\n';
    }
    return kept;
}

// Blanks are removed before comparing, so "double *" and "double*" both become "series", while
// "const float*" becomes "?constfloat*". Other white space is not handled here; the caller has
// squeezed it already.
std::string CType(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' '; }), text.end());
    if (text == "int32_t") return "int32";
    if (text == "double") return "double";
    if (text == "double*") return "series";
    return "?" + text;
}

// Never yields "series": array parameters have their own pattern in ParseMqlImports.
std::string MqlType(const std::string& text) {
    if (text == "int") return "int32";
    if (text == "double") return "double";
    return "?" + text;
}

}  // namespace

std::string StripComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"') {  // a string literal, copied whole
            // Copying literals whole keeps a "//" inside one from starting a comment. A backslash
            // skips two characters, so an escaped quote does not end the literal; an unclosed one
            // ends at the line break.
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"' && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
            // A backslash as the last character carries j past the end of the text, hence the
            // clamp.
            j = std::min(j + 1, text.size());
            out.append(text, i, j - i);
            i = j;
        } else if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t close = text.find("*/", i + 2);
            const std::size_t end = close == std::string::npos ? text.size() : close + 2;
            for (std::size_t k = i; k < end; ++k)
                if (text[k] == '\n') out += '\n';
            out += ' ';
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

Parsed ParseHeaderExports(const std::string& header) {
    static const std::regex declaration(
        R"(^KESTROVA_API (.+?) KESTROVA_CALL (\w+) ?\((.*)\)$)");
    // The type is matched lazily and the name is the last word: "double* input" splits into
    // "double*" and "input". A lone "double" matches with an empty type, which is why the type is
    // checked again below.
    static const std::regex parameter(R"(^(.*?) ?(\w+)$)");

    Parsed parsed;
    const std::string code = DropPreprocessorLines(StripComments(header));
    for (std::size_t at = code.find("KESTROVA_API"); at != std::string::npos;
         at = code.find("KESTROVA_API", at + 1)) {
        const std::size_t end = code.find(';', at);
        // With no ';' left, npos serves as the count and takes the rest of the code.
        const std::string text = Squeeze(code.substr(at, end == std::string::npos ? end : end - at));
        std::smatch m;
        if (!std::regex_match(text, m, declaration)) {
            parsed.errors.push_back(text);
            continue;
        }
        Declaration d{CType(m[1]), m[2], {}};
        const std::string list = Trim(m[3]);
        // An empty list and "void" both mean no parameters, so f(void) on one side agrees with f()
        // on the other.
        if (!list.empty() && list != "void") {
            for (const std::string& raw : Split(list, ',')) {
                std::smatch p;
                // The match results point into this string, so it must stay alive while p is read.
                const std::string item = Trim(raw);
                if (std::regex_match(item, p, parameter) && !Trim(p[1]).empty())
                    d.parameters.push_back({CType(p[1]), p[2]});
                else
                    d.parameters.push_back({"?" + item, ""});
            }
        }
        // Stored even when a parameter was not understood, so that the count and the positions of
        // the others still compare.
        parsed.declarations.push_back(d);
    }
    return parsed;
}

Parsed ParseMqlImports(const std::string& mql, const std::string& dll) {
    static const std::regex declaration(R"(^(\w+) (\w+) ?\((.*)\)$)");
    static const std::regex scalar(R"(^(int|double) (\w+)$)");
    // The "&" is required: "double series[]" fits neither pattern and is kept as "?double
    // series[]".
    static const std::regex series(R"(^double ?& ?(\w+) ?\[ ?\]$)");
    // An #import line with the library's name opens its block; any other
    // #import line (the bare one, or another library's) ends it.
    const std::string opening = "\"" + dll + "\"";

    // Collect the lines of every import block of the library.
    Parsed parsed;
    // Gathers all blocks of the library, so declarations spread over several of them are read as
    // one list.
    std::string block;
    bool inside = false, found = false;
    for (const std::string& raw : Split(StripComments(mql), '\n')) {
        const std::string line = Trim(raw);
        if (line.rfind("#import", 0) == 0) {
            // What follows the seven characters of "#import" must equal the quoted name, letter
            // case included; a bare #import leaves nothing and so closes the block.
            inside = Trim(line.substr(7)) == opening;
            found = found || inside;
            continue;
        }
        if (inside) block += line + '\n';
    }
    if (!found) parsed.errors.push_back("no #import \"" + dll + "\" block");
    if (inside) parsed.errors.push_back("the #import \"" + dll + "\" block is not closed");

    // Checked here because Split returns the same last part with or without a ';' after it, so an
    // unended declaration would otherwise parse unnoticed.
    const std::size_t last = block.find_last_not_of(" \t\r\n");
    if (last != std::string::npos && block[last] != ';')
        parsed.errors.push_back("the last declaration is not ended by ';'");
    for (const std::string& statement : Split(block, ';')) {
        const std::string text = Squeeze(statement);
        // The line break after the final ';' arrives as a part of its own and squeezes to nothing.
        if (text.empty()) continue;
        std::smatch m;
        if (!std::regex_match(text, m, declaration)) {
            parsed.errors.push_back(text);
            continue;
        }
        Declaration d{MqlType(m[1]), m[2], {}};
        const std::string list = Trim(m[3]);
        if (!list.empty() && list != "void") {
            for (const std::string& raw : Split(list, ',')) {
                const std::string item = Squeeze(raw);
                std::smatch p;
                if (std::regex_match(item, p, series))
                    d.parameters.push_back({"series", p[1]});
                else if (std::regex_match(item, p, scalar))
                    d.parameters.push_back({MqlType(p[1]), p[2]});
                else
                    d.parameters.push_back({"?" + item, ""});
            }
        }
        parsed.declarations.push_back(d);
    }
    return parsed;
}

std::map<std::string, long> ParseIntegerDefines(const std::string& text) {
    // The whole line must match: "#define N (-3)" gives -3, while a value such as 0x10 or 5L
    // leaves the line out. The closing white space also takes in the carriage return of a CRLF
    // file.
    static const std::regex define(R"(^\s*#define\s+(\w+)\s+\(?\s*(-?\d+)\s*\)?\s*$)");
    std::map<std::string, long> values;
    for (const std::string& line : Split(StripComments(text), '\n')) {
        std::smatch m;
        // A name defined twice keeps its last value; a number too large for long makes stol throw.
        if (std::regex_match(line, m, define)) values[m[1]] = std::stol(m[2]);
    }
    return values;
}

std::vector<std::string> CompareDeclarations(const std::vector<Declaration>& header,
                                             const std::vector<Declaration>& imports,
                                             const std::map<std::string, std::string>& renames) {
    std::vector<std::string> differences;
    auto index = [&](const std::vector<Declaration>& list, const char* where) {
        // The pointers refer to the caller's vectors, which outlive this map. Of two declarations
        // with one name, the first is kept for lookup.
        std::map<std::string, const Declaration*> byName;
        for (const Declaration& d : list)
            if (!byName.emplace(d.name, &d).second) differences.push_back(d.name + ": declared twice in " + where);
        return byName;
    };
    const auto inHeader = index(header, "the header");
    const auto inImports = index(imports, "the import file");

    for (const Declaration& h : header) {
        const auto found = inImports.find(h.name);
        if (found == inImports.end()) {
            differences.push_back(h.name + ": in the header, missing from the import file");
            continue;
        }
        const Declaration& q = *found->second;
        const std::string who = h.name + ": ";
        if (h.result != q.result)
            differences.push_back(who + "result " + h.result + " in the header, " + q.result + " in the import file");
        if (h.parameters.size() != q.parameters.size()) {
            differences.push_back(who + std::to_string(h.parameters.size()) + " parameters in the header, " +
                                  std::to_string(q.parameters.size()) + " in the import file");
            // With unequal counts the positions no longer correspond, and comparing them would
            // only add noise.
            continue;
        }
        for (std::size_t i = 0; i < h.parameters.size(); ++i) {
            const Parameter& a = h.parameters[i];
            const Parameter& b = q.parameters[i];
            const std::string position = who + "parameter " + std::to_string(i + 1) + " ";
            if (a.type != b.type)
                differences.push_back(position + "is " + a.type + " " + a.name + " in the header, " + b.type + " " +
                                      b.name + " in the import file");
            // The renaming goes one way and applies in every function: with "input" mapped to
            // "source", an import file that still says "input" is reported.
            const auto renamed = renames.find(a.name);
            const std::string expected = renamed == renames.end() ? a.name : renamed->second;
            if (expected != b.name)
                differences.push_back(position + "is named " + a.name + " in the header, " + b.name +
                                      " in the import file");
        }
    }
    // Shared names were compared above, so only those unknown to the header are left to report.
    for (const Declaration& q : imports)
        if (!inHeader.count(q.name)) differences.push_back(q.name + ": in the import file, not in the header");
    return differences;
}

}  // namespace kestrova_mql4
