// Line charts of series against bar times, drawn with PLplot's cairo
// drivers: PNG or SVG by the file's extension.
#pragma once

#include <string>

#include "series_table.h"

namespace kestrova_cli {

struct ChartText {
    std::string title;     // first line above the chart
    std::string subtitle;  // second line: parameters and source
    std::string yLabel;
};

// Checks, before any work, that a chart can be written to `path`: a known
// extension, the driver present, the folder writable. Throws OutputError.
void CheckChartPath(const std::string& path);

// Draws every series of `table` as one line, with a legend, a date axis and
// the texts. The file appears complete or not at all. Throws OutputError
// (unwritable file, extension other than .png or .svg, no cairo driver).
void PlotChart(const SeriesTable& table, const ChartText& text, const std::string& path);

}  // namespace kestrova_cli
