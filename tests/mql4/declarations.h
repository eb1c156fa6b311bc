// Reads the function declarations of the C header and of the MQL4 import
// file into one form, so that the two can be compared export by export.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kestrova_mql4 {

// Argument and result types as both sides see them: "int32" (int32_t, MQL4
// int), "double", "series" (double*, MQL4 double &name[]). Anything else is
// kept as "?" followed by the text found, which never matches.
struct Parameter {
    std::string type;
    std::string name;
};

struct Declaration {
    std::string result;
    std::string name;
    std::vector<Parameter> parameters;
};

struct Parsed {
    std::vector<Declaration> declarations;
    std::vector<std::string> errors;  // text that looked like a declaration but did not parse
};

// The exports of a C header: every `KESTROVA_API <result> KESTROVA_CALL
// <name>(<parameters>);`.
Parsed ParseHeaderExports(const std::string& header);

// The functions of the `#import "<dll>"` block of an MQL4 file.
Parsed ParseMqlImports(const std::string& mql, const std::string& dll);

// Integer constants `#define NAME value` or `#define NAME (value)` of either
// language; function-like macros are skipped.
std::map<std::string, long> ParseIntegerDefines(const std::string& text);

// Every difference between the header's exports and the import file's
// functions: missing on either side, result type, parameter count, and per
// parameter its type and its name. Names compare after `renames` maps a
// header name to the import file's (for names the other language reserves).
std::vector<std::string> CompareDeclarations(const std::vector<Declaration>& header,
                                             const std::vector<Declaration>& imports,
                                             const std::map<std::string, std::string>& renames);

// Removes /* ... */ and // ... comments, keeping line breaks. String literals
// are kept as they are.
std::string StripComments(const std::string& text);

}  // namespace kestrova_mql4
