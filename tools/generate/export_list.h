// The export list (src/abi/exports.cmake) as data: its sections and exports
// in list order, read from the table that the configuration generates.
#pragma once

#include <string>
#include <vector>

namespace kestrova_generate {

struct Parameter {
    std::string type;  // int32, double or series
    std::string name;
};

struct ListEntry {
    bool section = false;  // a heading; the fields below are those of an export
    std::string title;     // section only
    std::string doc;       // lines separated by '\n', "" when there is none
    int ordinal = 0;
    std::string name;
    std::string result;
    std::vector<Parameter> parameters;
};

const std::vector<ListEntry>& ExportList();

}  // namespace kestrova_generate
