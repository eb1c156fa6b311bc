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
    for (const Param param : kestrova_layers::Info(layer).ParamList()) {
        if (param == Param::Channel) continue;  // the pair argument
        const auto& info = kestrova_layers::Info(param);
        kestrova_layers::WithField(c.request.params, param, [&](auto& field) {
            app.add_option(fmt::format("--{}", info.name), field, std::string(info.help))
                ->capture_default_str()
                ->group(group);
        });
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

// "(GetNDClusterIndexes)", "(GetNormDiffIndexEURUSD ... GetNormDiffIndexCHFJPY)"
std::string ExportNames(Layer layer) {
    if (layer != Layer::PerPair) {
        return fmt::format("({})", kestrova_layers::ExportName(layer, 1));
    }
    return fmt::format("({} ... {})", kestrova_layers::ExportName(layer, 1),
                       kestrova_layers::ExportName(layer, kPairCount));
}

void AddLayerCommand(CLI::App& app, CommandLine& c, Layer layer, std::string& pairName) {
    const auto& info = kestrova_layers::Info(layer);
    auto* sub = app.add_subcommand(std::string(info.command),
                                   fmt::format("{} {}", info.description, ExportNames(layer)));
    sub->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub->callback([&c, layer] {
        c.command = Command::Layer;
        c.request.layer = layer;
    });
    if (info.takesPair) {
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
    for (const auto& info : kestrova_layers::kLayers) AddLayerCommand(app, c, info.layer, pairName);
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
    if (!pairName.empty()) c.request.params.channel = *FindPair(pairName) + 1;
    if (c.command == Command::Strength) {
        c.request.layer = Layer::ND;
        c.plot = strengthPlot;
    }
    return std::nullopt;
}

}  // namespace kestrova_cli
