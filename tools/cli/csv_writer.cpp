#include "csv_writer.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "atomic_file.h"
#include "output.h"

namespace kestrova_cli {

void WriteCsv(const SeriesTable& table, std::FILE* out, std::string_view name) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "time,{}\n", fmt::join(table.names, ","));
    const TimeFormat format = ChooseTimeFormat(table.times);
    for (int row = 0; row < table.Rows(); ++row) {
        fmt::format_to(std::back_inserter(text), "{}", FormatTimestamp(table.times[row], format));
        for (const auto& column : table.columns) fmt::format_to(std::back_inserter(text), ",{}", column[row]);
        text.push_back('\n');
        if (text.size() > (1 << 16)) {
            WriteAll(out, {text.data(), text.size()}, name);
            text.clear();
        }
    }
    WriteAll(out, {text.data(), text.size()}, name);
}

void WriteCsvFile(const SeriesTable& table, const std::string& path) {
    if (path.empty() || path == "-") {
        WriteCsv(table, stdout, kStandardOutput);  // flushed and checked by FinishStandardOutput
        return;
    }
    AtomicFile file(path);
    WriteCsv(table, file.Stream(), path);
    file.Commit();
}

}  // namespace kestrova_cli
