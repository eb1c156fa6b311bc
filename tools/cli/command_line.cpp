#include "command_line.h"

#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "history_folder.h"
#include "pairs.h"
#include "timestamp.h"

namespace kestrova_cli {
namespace {

const CLI::Validator kPairName(
    [](std::string& name) {
        return FindPair(name) ? std::string() : fmt::format("unknown pair '{}': expected one of {}", name, PairList());
    },
    "PAIR");

const CLI::Validator kTime(
    [](std::string& text) {
        return ParseTimestamp(text) ? std::string()
                                    : fmt::format("bad time '{}': expected YYYY-MM-DD or 'YYYY-MM-DD HH:MM'", text);
    },
    "TIME");

const CLI::Validator kPriceName(
    [](std::string& name) {
        try {
            ParsePriceField(name);
            return std::string();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
    },
    "PRICE");

int AllCores() { return std::max(1u, std::thread::hardware_concurrency()); }

void AddInputOptions(CLI::App& app, CommandLine& c) {
    const char* group = "Input (default: the built-in daily closes 1999-2024 of data/ten-pairs-daily.csv)";
    auto* csv = app.add_option("--csv", c.input.csv,
                               "Wide CSV: a header row naming a bar-time column (date, time, datetime or timestamp, "
                               "or date and time) and the ten pair columns, in any order and case; other columns "
                               "are ignored")
                    ->type_name("FILE")
                    ->group(group);
    auto* history = app.add_option("--history", c.input.history,
                                   "Folder of terminal history exports, one CSV per pair with lines "
                                   "YYYY.MM.DD,HH:MM,open,high,low,close,volume; the pair is found in the file name "
                                   "(EURUSDm.csv, EURUSD.pro_H1.csv); bars missing from any pair are dropped")
                        ->type_name("DIR")
                        ->group(group)
                        ->excludes(csv);
    app.add_option("--price", c.input.price, "Price of a history export: close, open, high, low or typical "
                                             "((high + low + close) / 3)")
        ->capture_default_str()
        ->check(kPriceName)
        ->needs(history)
        ->group(group);
}

void AddLayerOptions(CLI::App& app, CommandLine& c, Layer layer) {
    const char* group = "Layer parameters (passed to the library's export unchanged; it checks them)";
    LayerParams& p = c.request.params;
    app.add_option("--count", p.count, "Bars per window, 10 ... 750: each value is computed from this many bars")
        ->capture_default_str()
        ->group(group);
    app.add_option("--mode", p.mode, "Smoothing of the pair prices: 0 (or less) five-point smoothing only, 1 "
                                     "(or more) spectral smoothing (width, damping) then five-point")
        ->capture_default_str()
        ->group(group);
    app.add_option("--width", p.width, "Sinc blur width of the spectral smoothing, >= 0 (0: plain low-pass)")
        ->capture_default_str()
        ->group(group);
    app.add_option("--damping", p.damping, "Damping of the spectral smoothing, >= 0 and > 0 when width is not 0; "
                                           "larger is smoother")
        ->capture_default_str()
        ->group(group);
    if (layer == Layer::ND || layer == Layer::Pair || layer == Layer::Signals) {
        app.add_option("--shift", p.shift, "Taylor step in bars, -20 ... 20: 0 takes the smoothed first derivative, "
                                           "any other value the Taylor-series change over that many bars")
            ->capture_default_str()
            ->group(group);
    }
    if (layer != Layer::Raw) {
        app.add_option("--scale", p.scale, "Factor applied to each series before it is differentiated")
            ->capture_default_str()
            ->group(group);
    }
    if (layer == Layer::Signals) {
        app.add_option("--softening", p.softening, "Constant e of the map v / (v^2 + e) before tanh, >= 1e-9: the map is largest "
                                                   "at |v| = sqrt(e); small values saturate the signals at +-1")
            ->capture_default_str()
            ->group(group);
    }
}

void AddRunOptions(CLI::App& app, CommandLine& c) {
    const char* group = "Run";
    c.threads = AllCores();
    app.add_option("--threads", c.threads, "Threads for the rolling history, by default one per core (the output is "
                                              "the same for any number)")
        ->capture_default_str()
        ->check(CLI::PositiveNumber)
        ->group(group);
    app.add_flag("-q,--quiet", c.quiet, "No notes and no progress bar on standard error")->group(group);
}

void AddLayerCommand(CLI::App& app, CommandLine& c, const char* name, Layer layer, std::string description,
                     std::string& pairName) {
    auto* sub = app.add_subcommand(name, description);
    sub->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub->callback([&c, layer] {
        c.command = Command::Layer;
        c.request.layer = layer;
    });
    if (layer != Layer::Raw && layer != Layer::ND) {
        sub->add_option("pair", pairName, fmt::format("The pair, in any case: {}", PairList()))
            ->required()
            ->check(kPairName);
    }
    AddInputOptions(*sub, c);
    AddLayerOptions(*sub, c, layer);
    const char* group = "Output";
    auto* window = sub->add_flag("--window", c.window,
                                 "One call over the COUNT bars ending at --to (or the last bar), writing all COUNT "
                                 "values it returns, instead of the rolling history")
                       ->group(group);
    sub->add_option("--from", c.from, "First bar of the output (a date, or 'YYYY-MM-DD HH:MM')")
        ->check(kTime)
        ->excludes(window)
        ->group(group);
    sub->add_option("--to", c.to, "Last bar of the output (a date includes the whole day)")->check(kTime)->group(group);
    sub->add_option("--last", c.last, "Only the last N bars of the output")
        ->check(CLI::PositiveNumber)
        ->excludes(window)
        ->group(group);
    sub->add_option("-o,--output", c.output, "CSV file to write (time, then one column per series), written "
                                             "atomically; default or '-': standard output")
        ->type_name("FILE")
        ->group(group);
    sub->add_option("--plot", c.plot, "Also draw the series against time into FILE.png or FILE.svg")
        ->type_name("FILE")
        ->group(group);
    AddRunOptions(*sub, c);
}

void AddStrengthCommand(CLI::App& app, CommandLine& c, std::string& plot) {
    auto* sub = app.add_subcommand("strength", "The default: the latest currency strengths as a table and a chart "
                                               "of their ND indexes over the last year");
    sub->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub->callback([&c] { c.command = Command::Strength; });
    AddInputOptions(*sub, c);
    AddLayerOptions(*sub, c, Layer::ND);
    const char* group = "Output";
    sub->add_option("--to", c.to, "Bar to report on (default: the last bar)")->check(kTime)->group(group);
    sub->add_option("--days", c.days, "Calendar days shown in the chart")
        ->capture_default_str()
        ->check(CLI::PositiveNumber)
        ->group(group);
    sub->add_option("--plot", plot, "Chart file, .png or .svg; '' for none")
        ->capture_default_str()
        ->type_name("FILE")
        ->group(group);
    AddRunOptions(*sub, c);
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& c) {
    CLI::App app("kestrova: currency cluster indexes and signals of the ten pairs EURUSD ... CHFJPY, over the "
                 "built-in daily prices or your own price history. Without a command it runs 'strength'.",
                 "kestrova");
    std::string pairName, strengthPlot = "kestrova-strength.png";
    AddStrengthCommand(app, c, strengthPlot);
    AddLayerCommand(app, c, "raw", Layer::Raw, "Raw cluster indexes of USD, EUR, GBP, CHF, JPY (GetRawClusterIndexes)",
                    pairName);
    AddLayerCommand(app, c, "nd", Layer::ND,
                    "Normalised differential (ND) indexes of the five currencies (GetNDClusterIndexes)", pairName);
    AddLayerCommand(app, c, "pair", Layer::Pair,
                    "A pair's differential index, its two currencies' ND indexes and the energy (mean square of the "
                    "five ND indexes) (GetNormDiffIndexPair)",
                    pairName);
    AddLayerCommand(app, c, "family", Layer::Family,
                    "A pair's differential with its two currencies' differentials from the per-pair export "
                    "(GetNormDiffIndexEURUSD ... GetNormDiffIndexCHFJPY; no shift)",
                    pairName);
    AddLayerCommand(app, c, "signals", Layer::Signals,
                    "Bounded signals of a pair and its two currencies: tanh of the energy-weighted ND values "
                    "through v / (v^2 + softening) (GetNDIRHTSignals)",
                    pairName);
    app.require_subcommand(0, 1);
    app.footer(
        "Each layer command writes CSV: a time column, then one column per series (the five currencies USD, EUR, "
        "GBP, CHF, JPY; or the pair, its base and quote currency, and for 'pair' the energy). By default it is the "
        "rolling history: for every bar from the COUNT-th on, the layer over the COUNT bars ending there, on fresh "
        "copies of the prices, keeping that last bar's values - what an indicator showed at each bar, without "
        "look-ahead. 'kestrova COMMAND --help' lists a command's options.\n\n"
        "Exit status: 0 done, 1 invalid options, 2 unusable input, 3 the library returned a status (its meaning is "
        "printed), 4 an output file cannot be written.\n\n"
        "Examples:\n"
        "  kestrova                                      latest strengths, chart in kestrova-strength.png\n"
        "  kestrova nd --from 2024-01-01 --plot nd.png   ND history of 2024 as CSV and chart\n"
        "  kestrova signals eurusd --history ~/exports --price typical -o signals.csv");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? kExitOk : kExitUsage;
    }
    if (!pairName.empty()) c.request.pair = *FindPair(pairName);
    if (c.command == Command::Strength) {
        c.request.layer = Layer::ND;
        c.plot = strengthPlot;
    }
    return std::nullopt;
}

}  // namespace kestrova_cli
