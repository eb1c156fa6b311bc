/*
 * Turns an unusable input file or bar time into an InputError whose text can be shown as it
 * stands. The two functions share no state: one loads a file whole, the other compares two
 * neighbouring bar times and is to be called once per new bar.
 */
#include "price_table.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace kestrova_cli {

std::string ReadWholeFile(const std::string& path) {
    // A folder opens as a stream but reads as nothing; say what it is.
    std::error_code error;
    // With an error code passed in, a missing path gives false instead of throwing, so it reaches
    // the open error below.
    if (std::filesystem::is_directory(path, error)) {
        throw InputError(fmt::format("{}: is a folder: expected a CSV file (--history reads a folder of exports)", path));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(fmt::format("{}: cannot open: {}", path, std::strerror(errno)));
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw InputError(fmt::format("{}: cannot read: {}", path, std::strerror(errno)));
    return std::move(content).str();
}

void CheckTimeOrder(Timestamp previous, int previousLine, Timestamp next, const std::string& where) {
    if (next > previous) return;
    // Chosen from both times together, so the two print in one format and can be compared.
    const TimeFormat format = ChooseTimeFormat(std::array{previous, next});
    if (next == previous) {
        throw InputError(fmt::format("{}: duplicate timestamp {} (line {} has the same): expected one row per bar",
                                     where, FormatTimestamp(next, format), previousLine));
    }
    throw InputError(fmt::format("{}: timestamp {} is earlier than {} on line {}: expected rows in time order",
                                 where, FormatTimestamp(next, format), FormatTimestamp(previous, format),
                                 previousLine));
}

}  // namespace kestrova_cli
