#include "plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
int OnPlplotExit(const char* message) {
    if (gTemporaryFile != nullptr) std::remove(gTemporaryFile->c_str());
    fmt::print(stderr, "kestrova: chart: {}\n", message);
    return 1;
}

const char* DeviceFor(const std::string& path) {
    const std::string upper = ToUpper(path);
    if (upper.ends_with(".PNG")) return "pngcairo";
    if (upper.ends_with(".SVG")) return "svgcairo";
    throw OutputError(fmt::format("{}: chart files end in .png or .svg", path));
}

void RequireDevice(const char* device) {
    // PLplot would ask on the terminal for another device if this one were
    // missing; look it up first.
    std::vector<const char*> menus(256), names(256);
    const char** menuPtr = menus.data();
    const char** namePtr = names.data();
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
std::pair<double, double> ValueRange(const SeriesTable& table) {
    double lo = INFINITY, hi = -INFINITY;
    for (const auto& column : table.columns) {
        for (double v : column) {
            if (!std::isfinite(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (!(lo <= hi)) return {-1.0, 1.0};
    if (hi - lo < 1e-12) return {lo - 0.5, hi + 0.5};
    const double margin = 0.05 * (hi - lo);
    return {lo - margin, hi + margin};
}

void DrawTimeAxis(Timestamp from, Timestamp to, double yLow, double yHigh) {
    const double span = static_cast<double>(std::max<Timestamp>(to - from, 1));
    const double tick = 0.012 * (yHigh - yLow);
    for (const TimeTick& t : ChooseTimeTicks(from, to)) {
        const double x = static_cast<double>(t.time - from);
        plcol0(kGrid);
        pljoin(x, yLow, x, yHigh);
        plcol0(kFrame);
        pljoin(x, yLow, x, yLow + tick);
        pljoin(x, yHigh, x, yHigh - tick);
        plmtex("b", 1.6, x / span, 0.5, t.label.c_str());
    }
}

void DrawLegend(const SeriesTable& table) {
    const int n = static_cast<int>(table.names.size());
    std::vector<PLINT> options(n, PL_LEGEND_LINE), textColours(n, kFrame), lineColours(n), lineStyles(n, 1),
        unused(n, 0);
    std::vector<PLFLT> lineWidths(n, 2.5), unusedScales(n, 1.0);
    std::vector<const char*> names(n), noSymbols(n, "");
    for (int i = 0; i < n; ++i) {
        lineColours[i] = kFirstLine + i;
        names[i] = table.names[i].c_str();
    }
    PLFLT width = 0, height = 0;
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX, PL_POSITION_BOTTOM | PL_POSITION_OUTSIDE,
             0.0, 0.11, 0.05, 0, kFrame, 1, 1, n, n, options.data(), 1.0, 1.0, 1.6, 0.0,
             textColours.data(), names.data(), unused.data(), unused.data(), unusedScales.data(), lineWidths.data(),
             lineColours.data(), lineStyles.data(), lineWidths.data(), unused.data(), unusedScales.data(),
             unused.data(), noSymbols.data());
}

void Draw(const SeriesTable& table, const ChartText& text) {
    const Timestamp from = table.times.front(), to = table.times.back();
    const double xHigh = static_cast<double>(std::max<Timestamp>(to - from, 1));
    const auto [yLow, yHigh] = ValueRange(table);

    pladv(0);
    plvpor(0.08, 0.98, 0.20, 0.87);
    plwind(0.0, xHigh, yLow, yHigh);
    plcol0(kGrid);
    plwidth(1.0);
    plbox("", 0.0, 0, "g", 0.0, 0);
    DrawTimeAxis(from, to, yLow, yHigh);
    if (yLow < 0.0 && yHigh > 0.0) {
        plcol0(kFrame);
        pllsty(2);
        pljoin(0.0, 0.0, xHigh, 0.0);
        pllsty(1);
    }
    plcol0(kFrame);
    plbox("bc", 0.0, 0, "bcnstv", 0.0, 0);

    std::vector<PLFLT> x(table.times.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(table.times[i] - from);
    plwidth(2.0);
    for (std::size_t s = 0; s < table.columns.size(); ++s) {
        plcol0(kFirstLine + static_cast<int>(s));
        plline(static_cast<PLINT>(x.size()), x.data(), table.columns[s].data());
    }
    plwidth(1.0);
    plcol0(kFrame);
    plmtex("l", 4.2, 0.5, 0.5, text.yLabel.c_str());
    plmtex("b", 3.2, 0.5, 0.5, "bar time");
    plschr(0.0, 1.3);
    plmtex("t", 3.0, 0.5, 0.5, text.title.c_str());
    plschr(0.0, 1.0);
    plmtex("t", 1.4, 0.5, 0.5, text.subtitle.c_str());
    DrawLegend(table);
}

}  // namespace

void CheckChartPath(const std::string& path) {
    RequireDevice(DeviceFor(path));
    AtomicFile::CheckWritable(path);
}

void PlotChart(const SeriesTable& table, const ChartText& text, const std::string& path) {
    if (table.Rows() < 2) throw OutputError(fmt::format("{}: fewer than two bars to draw", path));
    const char* device = DeviceFor(path);
    RequireDevice(device);
    AtomicFile file(path);
    const std::string& temporary = file.TemporaryPath();
    gTemporaryFile = &temporary;
    plsexit(OnPlplotExit);
    plsdev(device);
    plsfnam(temporary.c_str());
    plsetopt("geometry", "1280x720");
    plscolbg(255, 255, 255);
    plinit();
    SetColours();
    plschr(3.6, 1.0);  // character height in mm
    Draw(table, text);
    plend();
    gTemporaryFile = nullptr;
    file.Commit();
}

}  // namespace kestrova_cli
