#include "plot.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include <plplot/plplot.h>

#include <fmt/format.h>

#include "atomic_file.h"
#include "text.h"
#include "time_axis.h"

namespace kestrova_cli {
namespace {

struct Rgb {
    int r, g, b;
};

// Line colours in series order (cmap0 entries 2 onwards); 0 is the white
// background, 1 the black frame and text, 15 the grey of the grid.
constexpr Rgb kLineColours[] = {{31, 119, 180}, {255, 127, 14}, {44, 160, 44}, {214, 39, 40}, {148, 103, 189},
                                {140, 86, 75},  {227, 119, 194}, {127, 127, 127}};
constexpr int kFrame = 1, kGrid = 15, kFirstLine = 2;

// PLplot reports a fatal error through this handler before it exits; the
// temporary file is removed first so that nothing half-written stays.
const std::string* gTemporaryFile = nullptr;
// PLplot passes the handler just a message, so the path has to reach it through gTemporaryFile.
int OnPlplotExit(const char* message) {
    if (gTemporaryFile != nullptr) std::remove(gTemporaryFile->c_str());
    fmt::print(stderr, "kestrova: chart: {}\n", message);
    return 1;
}

// The suffix is compared in any case, and the names returned must be spelled as PLplot lists its
// devices, since RequireDevice compares them exactly.
const char* DeviceFor(const std::string& path) {
    const std::string upper = ToUpper(path);
    if (upper.ends_with(".PNG")) return "pngcairo";
    if (upper.ends_with(".SVG")) return "svg";
    throw OutputError(fmt::format("{}: chart files end in .png or .svg", path));
}

void RequireDevice(const char* device) {
    // PLplot would ask on the terminal for another device if this one were
    // missing; look it up first.
    std::vector<const char*> menus(256), names(256);
    const char** menuPtr = menus.data();
    const char** namePtr = names.data();
    // count goes in as the capacity of the arrays and comes back as the number of devices listed,
    // which bounds the loop.
    int count = static_cast<int>(names.size());
    plgDevs(&menuPtr, &namePtr, &count);
    for (int i = 0; i < count; ++i) {
        if (std::string_view(names[i]) == device) return;
    }
    throw OutputError(fmt::format("PLplot has no {} driver: install plplot-driver-cairo", device));
}

void SetColours() {
    plscol0(kFrame, 0, 0, 0);
    plscol0(kGrid, 210, 210, 210);
    for (int i = 0; i < static_cast<int>(std::size(kLineColours)); ++i) {
        plscol0(kFirstLine + i, kLineColours[i].r, kLineColours[i].g, kLineColours[i].b);
    }
}

// Extent of the values, with a margin; a flat or empty set gets a unit range.
std::pair<double, double> ValueRange(const ChartPanel& panel) {
    // The range starts inverted, so the first finite value replaces both ends; if there is none,
    // lo stays above hi and the test below catches it. NaN and infinities are skipped because one
    // of them would spoil the scale.
    double lo = INFINITY, hi = -INFINITY;
    for (const auto& line : panel.lines) {
        for (double v : line.values) {
            if (!std::isfinite(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (!(lo <= hi)) return {-1.0, 1.0};
    // plwind needs two different limits, so a flat line at 5 gets the range 4.5 to 5.5.
    if (hi - lo < 1e-12) return {lo - 0.5, hi + 0.5};
    // Values from 10 to 30 get a margin of 1 and the range 9 to 31, which keeps the lines off the
    // frame.
    const double margin = 0.05 * (hi - lo);
    return {lo - margin, hi + margin};
}

// Grid lines and ticks at the time ticks, each at the first bar at or after
// its time (the x axis counts bars, so that gaps in the bar times, weekends
// and holidays, take no room); their labels under the bottom panel.
void DrawTimeAxis(const std::vector<Timestamp>& times, double yLow, double yHigh, bool labels) {
    const double span = static_cast<double>(std::max<std::size_t>(times.size() - 1, 1));
    const double tick = 0.012 * (yHigh - yLow);
    std::ptrdiff_t previous = -1;
    for (const TimeTick& t : ChooseTimeTicks(times.front(), times.back())) {
        const std::ptrdiff_t bar = std::lower_bound(times.begin(), times.end(), t.time) - times.begin();
        if (bar == previous || bar >= static_cast<std::ptrdiff_t>(times.size())) continue;  // within one gap
        previous = bar;
        const double x = static_cast<double>(bar);
        plcol0(kGrid);
        pljoin(x, yLow, x, yHigh);
        plcol0(kFrame);
        pljoin(x, yLow, x, yLow + tick);
        pljoin(x, yHigh, x, yHigh - tick);
        if (labels) plmtex("b", 1.6, x / span, 0.5, t.label.c_str());
    }
}

// A legend right of the panel's frame, one row per series.
void DrawLegend(const ChartPanel& panel) {
    const int n = static_cast<int>(panel.lines.size());
    // pllegend takes parallel arrays with one entry per row. The rows are lines without boxes or
    // symbols, so the arguments for those get filler arrays.
    std::vector<PLINT> options(n, PL_LEGEND_LINE), textColours(n, kFrame), lineColours(n), lineStyles(n, 1),
        unused(n, 0);
    std::vector<PLFLT> lineWidths(n, 2.5), unusedScales(n, 1.0);
    std::vector<const char*> names(n), noSymbols(n, "");
    for (int i = 0; i < n; ++i) {
        // This must stay the formula DrawPanel uses for the line itself. There are eight colours,
        // so colour 8 wraps round to the first, cmap0 entry 2.
        lineColours[i] = kFirstLine + panel.lines[i].colour % static_cast<int>(std::size(kLineColours));
        names[i] = panel.lines[i].name.c_str();
    }
    PLFLT width = 0, height = 0;
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.01, 0.0, 0.03, 0, kFrame, 1, n, 1, n,
             options.data(), 0.8, 1.0, 1.6, 0.0, textColours.data(), names.data(), unused.data(), unused.data(),
             unusedScales.data(), lineWidths.data(), lineColours.data(), lineStyles.data(), lineWidths.data(),
             unused.data(), unusedScales.data(), unused.data(), noSymbols.data());
}

// Where the panels go on the page, as fractions of its width and height:
// room for the titles above, the time labels below, the legends right (when
// a panel has one).
struct PageLayout {
    double left, right, bottom, top, gap;
};

PageLayout Layout(const Chart& chart, int height) {
    bool legends = false;
    for (const auto& panel : chart.panels) legends = legends || panel.legend;
    // The top and bottom margins are set in pixels, so they do not grow with the page: at a height
    // of 720 the panels lie between 62/720 = 0.086 and 1 - 96/720 = 0.867.
    const double pixel = 1.0 / height;
    return {0.07, legends ? 0.88 : 0.975, 62 * pixel, 1.0 - 96 * pixel, 13 * pixel};
}

void DrawPanel(const Chart& chart, const ChartPanel& panel, const PageLayout& page, double bottom, double top,
               bool lowest) {
    const double xHigh = static_cast<double>(std::max<std::size_t>(chart.times.size() - 1, 1));
    const auto [yLow, yHigh] = ValueRange(panel);
    plvpor(page.left, page.right, bottom, top);
    plwind(0.0, xHigh, yLow, yHigh);
    plcol0(kGrid);
    plwidth(1.0);
    plbox("", 0.0, 0, "g", 0.0, 0);
    DrawTimeAxis(chart.times, yLow, yHigh, lowest);
    if (yLow < 0.0 && yHigh > 0.0) {
        plcol0(kFrame);
        pllsty(2);
        pljoin(0.0, 0.0, xHigh, 0.0);
        pllsty(1);
    }
    plcol0(kFrame);
    plbox("bc", 0.0, 0, "bcnstv", 0.0, 0);
    std::vector<PLFLT> x(chart.times.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    plwidth(2.0);
    for (const auto& line : panel.lines) {
        plcol0(kFirstLine + line.colour % static_cast<int>(std::size(kLineColours)));
        plline(static_cast<PLINT>(x.size()), x.data(), line.values.data());
    }
    plwidth(1.0);
    plcol0(kFrame);
    plmtex("l", 4.2, 0.5, 0.5, panel.yLabel.c_str());
    if (panel.legend) DrawLegend(panel);
}

void Draw(const Chart& chart, const PageLayout& page) {
    pladv(0);
    int total = 0;
    for (const auto& panel : chart.panels) total += panel.height;
    // What remains after margins and gaps is shared in proportion to the panels' heights: a price
    // panel of height 1 above a panel of height 2 gets a third.
    const double unit = (page.top - page.bottom - page.gap * static_cast<double>(chart.panels.size() - 1)) / total;
    double top = page.top;
    for (std::size_t i = 0; i < chart.panels.size(); ++i) {
        const double bottom = top - unit * chart.panels[i].height;
        DrawPanel(chart, chart.panels[i], page, bottom, top, i + 1 == chart.panels.size());
        if (i == 0) {  // the titles above the top panel
            // plmtex measures from the current viewport in character heights, so the titles must
            // be written before the next panel replaces the viewport. The larger size also scales
            // the title's offset and is reset for the subtitle.
            plschr(0.0, 1.3);
            plmtex("t", 3.0, 0.5, 0.5, chart.title.c_str());
            plschr(0.0, 1.0);
            plmtex("t", 1.4, 0.5, 0.5, chart.subtitle.c_str());
        }
        top = bottom - page.gap;
    }
    // The viewport is still that of the last panel drawn, which puts this text below the lowest
    // one.
    plmtex("b", 3.2, 0.5, 0.5, "bar time");
}

// PLplot's SVG driver writes every character of a text as a character
// reference (&#x31;); written as UTF-8 instead the text can be searched and
// read. The five characters XML reserves stay references.
std::string PlainSvgText(std::string_view svg) {
    std::string out;
    out.reserve(svg.size());
    for (std::size_t i = 0; i < svg.size();) {
        const std::size_t end = svg.compare(i, 3, "&#x") == 0 ? svg.find(';', i) : std::string_view::npos;
        unsigned code = 0;
        const auto [ptr, error] =
            end == std::string_view::npos ? std::from_chars_result{nullptr, std::errc::invalid_argument}
                                          : std::from_chars(svg.data() + i + 3, svg.data() + end, code, 16);
        const bool reserved = code == '&' || code == '<' || code == '>' || code == '"' || code == '\'';
        if (end == std::string_view::npos || error != std::errc() || ptr != svg.data() + end || reserved ||
            code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += svg[i++];
            continue;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        i = end + 1;
    }
    return out;
}

// The SVG file with its texts as UTF-8 (PlainSvgText), in place.
void RewriteSvgText(const std::string& file, const std::string& path) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw OutputError(fmt::format("{}: cannot write: the chart could not be read back", path));
    const std::string plain = PlainSvgText(text.str());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << plain;
    out.close();
    if (!out) throw OutputError(fmt::format("{}: cannot write: {}", path, std::strerror(errno)));
}

}  // namespace

void CheckChartFormat(const std::string& path) { RequireDevice(DeviceFor(path)); }

void CheckChartPath(const std::string& path) {
    CheckChartFormat(path);
    AtomicFile::CheckWritable(path);
}

Chart LayoutChart(const SeriesTable& table, const ChartText& text, const ChartOptions& options,
                  const std::vector<std::string>& defaults, std::optional<ChartPanel> above) {
    Chart chart{table.times, text.title, text.subtitle, {}};
    if (above) chart.panels.push_back(std::move(*above));
    const std::vector<std::string>& drawn = !options.series.empty() ? options.series
                                            : !defaults.empty()     ? defaults
                                                                    : table.names;
    ChartPanel together{text.yLabel, {}, 2, true};
    for (const auto& name : drawn) {
        const auto column = std::find(table.names.begin(), table.names.end(), name) - table.names.begin();
        if (column == static_cast<std::ptrdiff_t>(table.names.size())) continue;
        ChartLine line{name, table.columns[static_cast<std::size_t>(column)], static_cast<int>(column)};
        if (options.panels) {
            chart.panels.push_back({name, {std::move(line)}, 1});
        } else {
            together.lines.push_back(std::move(line));
        }
    }
    if (!options.panels) {
        const auto energy = std::count_if(together.lines.begin(), together.lines.end(),
                                          [](const ChartLine& line) { return line.name == "energy"; });
        if (energy > 0) {
            together.yLabel = energy == static_cast<std::ptrdiff_t>(together.lines.size())
                                  ? "energy"
                                  : fmt::format("{}, energy", text.yLabel);
        }
        chart.panels.push_back(std::move(together));
    }
    return chart;
}

void PlotChart(const Chart& chart, const std::string& path) {
    if (chart.times.size() < 2) throw OutputError(fmt::format("{}: fewer than two bars to draw", path));
    const char* device = DeviceFor(path);
    RequireDevice(device);
    AtomicFile file(path);
    const std::string& temporary = file.TemporaryPath();
    gTemporaryFile = &temporary;
    plsexit(OnPlplotExit);
    plsdev(device);
    plsfnam(temporary.c_str());
    // Taller pages for many panels, so that each stays readable.
    const int height = std::max(720, 260 + 130 * static_cast<int>(chart.panels.size()));
    plsetopt("geometry", fmt::format("1280x{}", height).c_str());
    plscolbg(255, 255, 255);
    plinit();
    SetColours();
    plschr(3.6, 1.0);  // character height in mm
    Draw(chart, Layout(chart, height));
    plend();
    gTemporaryFile = nullptr;
    if (std::string_view(device) == "svg") RewriteSvgText(temporary, path);
    file.Commit();
}

}  // namespace kestrova_cli
