// Line charts of series against bar times, drawn with PLplot: PNG through
// its cairo driver, SVG through its own driver, which keeps text as text.
// A chart is one or more panels stacked on one time axis.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "series_table.h"

namespace kestrova_cli {

// How the user asked for the chart.
struct ChartOptions {
    bool panels = true;               // one panel per series on a shared time axis
    std::vector<std::string> series;  // the series to draw, by column name (empty: the default ones)
};

struct ChartText {
    std::string title;     // first line above the chart
    std::string subtitle;  // second line: parameters and source
    std::string yLabel;    // what the values are
};

struct ChartLine {
    std::string name;
    std::vector<double> values;  // one per bar time of the chart
    int colour = 0;              // index into the chart's line colours
};

struct ChartPanel {
    std::string yLabel;
    std::vector<ChartLine> lines;
    int height = 1;       // relative to the other panels
    bool legend = false;  // the lines' names beside the panel (else the axis label names its line)
};

struct Chart {
    std::vector<Timestamp> times;
    std::string title, subtitle;
    std::vector<ChartPanel> panels;  // top first
};

// The panels of `table` as asked: the series named in options.series (else
// those in `defaults`, else all) one panel each, or without options.panels
// in one panel with a legend, labelled text.yLabel (the energy, which is no
// index, by its own name); `above` (a price panel) on top when given. Each
// series keeps the colour of its column.
Chart LayoutChart(const SeriesTable& table, const ChartText& text, const ChartOptions& options,
                  const std::vector<std::string>& defaults, std::optional<ChartPanel> above);

// Checks, before any work, that a chart can be written to `path`: a known
// extension, the driver present, the folder writable. Throws OutputError.
void CheckChartPath(const std::string& path);
// Only the extension and the driver.
void CheckChartFormat(const std::string& path);

// Draws the chart. The file appears complete or not at all. Throws
// OutputError (unwritable file, extension other than .png or .svg, no
// driver, fewer than two bars).
void PlotChart(const Chart& chart, const std::string& path);

}  // namespace kestrova_cli
