/*
 * Expands the export table macro into a vector of entries. ExportList passes in two macros that
 * turn each table row into a call of Section or Export, and Export has ParseParameters split its
 * parameter string.
 */
#include "export_list.h"

#include <sstream>
#include <stdexcept>

#include "kestrova_export_table.h"

namespace kestrova_generate {
namespace {

// "int32 start, int32 end" as parameters.
std::vector<Parameter> ParseParameters(const std::string& typed) {
    std::vector<Parameter> parameters;
    std::istringstream in(typed);
    std::string item;
    // An empty string yields no items, hence no parameters. Reading by words drops the blank after
    // each comma.
    while (std::getline(in, item, ',')) {
        std::istringstream words(item);
        Parameter p;
        if (!(words >> p.type >> p.name)) throw std::logic_error("export table: bad parameter '" + item + "'");
        parameters.push_back(p);
    }
    return parameters;
}

ListEntry Section(const char* title, const char* doc) {
    ListEntry e;
    e.section = true;
    e.title = title;
    e.doc = doc;
    return e;
}

ListEntry Export(int ordinal, const char* name, const char* result, const char* typed, const char* doc) {
    ListEntry e;
    e.ordinal = ordinal;
    e.name = name;
    e.result = result;
    e.parameters = ParseParameters(typed);
    e.doc = doc;
    return e;
}

}  // namespace

const std::vector<ListEntry>& ExportList() {
// The trailing comma of both macros separates the rows within the initializer list.
#define KESTROVA_SECTION(title, doc) Section(title, doc),
#define KESTROVA_EXPORT(ordinal, name, result, typed, doc) Export(ordinal, #name, result, typed, doc),
    // Built on the first call, which is when a bad parameter throws; later calls share the same
    // list.
    static const std::vector<ListEntry> list = {KESTROVA_EXPORT_LIST(KESTROVA_SECTION, KESTROVA_EXPORT)};
#undef KESTROVA_SECTION
#undef KESTROVA_EXPORT
    return list;
}

}  // namespace kestrova_generate
