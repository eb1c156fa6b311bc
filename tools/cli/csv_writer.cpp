/*
 * Turns a table of series into CSV text, gathered in memory and written in blocks, to standard
 * output or through an AtomicFile that takes the final name only after the last row.
 */
#include "csv_writer.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "atomic_file.h"

namespace kestrova_cli {

void WriteCsv(const SeriesTable& table, std::FILE* out) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "time,{}\n", fmt::join(table.names, ","));
    // Chosen once from all the times, so that every row uses the same format.
    const TimeFormat format = ChooseTimeFormat(table.times);
    for (int row = 0; row < table.Rows(); ++row) {
        fmt::format_to(std::back_inserter(text), "{}", FormatTimestamp(table.times[row], format));
        for (const auto& column : table.columns) fmt::format_to(std::back_inserter(text), ",{}", column[row]);
        text.push_back('\n');
        // Passes the text on whenever it exceeds 65536 bytes, so memory use does not grow with the
        // number of rows.
        if (text.size() > (1 << 16)) {
            std::fwrite(text.data(), 1, text.size(), out);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), out);
}

void WriteCsvFile(const SeriesTable& table, const std::string& path) {
    if (path.empty() || path == "-") {
        WriteCsv(table, stdout);
        if (std::fflush(stdout) != 0) throw OutputError(fmt::format("standard output: {}", std::strerror(errno)));
        return;
    }
    AtomicFile file(path);
    WriteCsv(table, file.Stream());
    file.Commit();
}

}  // namespace kestrova_cli
