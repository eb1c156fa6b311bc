#include "command_line.h"

#include <array>
#include <charconv>
#include <climits>
#include <map>
#include <string_view>
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "abi/parameters.h"
#include "completion.h"
#include "help_text.h"
#include "history_folder.h"
#include "output.h"
#include "pairs.h"
#include "period.h"
#include "status.h"
#include "text.h"
#include "timestamp.h"

namespace kestrova_cli {
namespace {

// The parameter table's bounds of the rolling history's threads.
const int kMinThreads = static_cast<int>(kestrova_parameters::FindNumber("threads")->frontMin);
const int kMaxThreads = static_cast<int>(kestrova_parameters::FindNumber("threads")->frontMax);

// `inner` with its message replaced by "unknown WHAT 'TEXT': expected one of LIST".
CLI::Validator Named(CLI::Validator inner, std::string what, std::string list) {
    // The inner validator works on the text itself: on success it has already rewritten it to the
    // mapped value, which is passed on. On failure its own message is dropped, and the copy taken
    // beforehand supplies the user's spelling for the new one.
    return CLI::Validator([inner, what, list](std::string& text) mutable {
        const std::string given = text;
        return inner(text).empty() ? std::string()
                                   : fmt::format("unknown {} '{}': expected one of {}", what, given, list);
    }, std::string());
}

// A whole number from `min` to `max` for option `name`, refused as
// "--last 0: expected a whole number of bars, 1 or more".
CLI::Validator WholeNumber(std::string name, std::string unit, int min, int max = INT_MAX) {
    return CLI::Validator(
        [=](std::string& text) {
            int value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (!text.empty() && error == std::errc() && end == text.data() + text.size() && value >= min &&
                value <= max) {
                return std::string();
            }
            const std::string range = max == INT_MAX ? fmt::format("{} or more", min) : fmt::format("{} to {}", min, max);
            return fmt::format("{} {}: expected a whole number of {}, {}", name, text, unit, range);
        },
        std::string());
}

// A pair as a symbol or file names it (any case, a broker prefix or suffix),
// turned into its channel.
const CLI::Validator kPairChannel(
    [](std::string& name) {
        // A negative result means no pair name (-1) or more than one (-2); both are refused with
        // the same message.
        const int pair = PairInName(name);
        if (pair < 0) {
            return fmt::format("unknown pair '{}': expected one of {}, in any case, with any broker prefix or suffix "
                               "(EURUSDm, gbpusd.pro)",
                               name, PairList());
        }
        // Channels count from 1 while PairInName counts from 0, so the first pair becomes "1".
        // CLI11 then converts this text into the channel field.
        name = std::to_string(pair + 1);
        return std::string();
    },
    std::string());

// Only checks and leaves the text as typed, since ReversedRange later tells a plain date from a
// date with a time by its length.
const CLI::Validator kTime(
    [](std::string& text) {
        return ParseTimestamp(text) ? std::string()
                                    : fmt::format("bad time '{}': expected YYYY-MM-DD or 'YYYY-MM-DD HH:MM'", text);
    },
    std::string());

// Joins the keys of any table of name and value pairs for a message or help text.
template <typename Table>
std::string Names(const Table& table) {
    std::vector<std::string_view> names;
    for (const auto& [name, value] : table) names.push_back(name);
    return fmt::format("{}", fmt::join(names, ", "));
}

CLI::Validator PriceTransformer() {
    std::map<std::string, PriceField> map;
    for (const auto& [name, field] : kPriceFields) map.emplace(name, field);
    // CheckedTransformer replaces the name by the enum's number, which CLI11 then converts into
    // the PriceField. 'Typical' and 'typical' choose the same one.
    return Named(CLI::CheckedTransformer(map, CLI::ignore_case), "price", Names(kPriceFields));
}

CLI::Validator PeriodTransformer() {
    std::map<std::string, Period> map;
    // Counts through the enum, so the periods must be numbered from 0 without gaps and MN1 must
    // stay the last; a period placed after it could not be chosen.
    for (int p = 0; p <= static_cast<int>(Period::MN1); ++p) {
        map.emplace(PeriodName(static_cast<Period>(p)), static_cast<Period>(p));
    }
    return Named(CLI::CheckedTransformer(map, CLI::ignore_case), "period", PeriodList());
}

// Any column name of any layer, in any case, spelt as the column is.
CLI::Validator SeriesName() {
    // The columns of a request are settled only once all arguments are read, as the pair may
    // follow the options. The parser therefore accepts the names of every layer, and UnknownSeries
    // narrows them down later.
    std::vector<std::string> names(kCurrencyNames.begin(), kCurrencyNames.end());
    names.insert(names.end(), kPairNames.begin(), kPairNames.end());
    names.push_back("energy");
    const std::string list = fmt::format("{}", fmt::join(names, ", "));
    // IsMember with ignore_case also rewrites the text to the listed spelling: 'usd' arrives as
    // 'USD', which the exact comparison in UnknownSeries needs.
    return Named(CLI::IsMember(names, CLI::ignore_case), "series", list);
}

int AllCores() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), kMinThreads, kMaxThreads); }

void AddInputOptions(CLI::App& app, CommandLine& c, Period& period) {
    const char* group = "Input (default: the built-in daily closes 1999-2024 of data/ten-pairs-daily.csv)";
    auto* csv = app.add_option("--csv", c.input.csv,
                               "Wide CSV: a header row naming a bar-time column (date, time, datetime or timestamp, "
                               "or date and time) and the ten pair columns, in any order and case; other columns "
                               "are ignored; '-' reads it from standard input")
                    ->type_name("FILE")
                    ->group(group);
    auto* history = app.add_option("--history", c.input.history,
                                   "Folder of terminal history exports, one CSV per pair with lines "
                                   "YYYY.MM.DD,HH:MM,open,high,low,close,volume; the pair is found in the file name "
                                   "(EURUSDm.csv, EURUSD.pro_H1.csv); or a server folder of the terminal's history "
                                   "(history/<server>, files EURUSD60.hst); bars missing from any pair are dropped")
                        ->type_name("DIR")
                        ->group(group)
                        ->excludes(csv);
    const std::map<std::string, InvalidPrices> invalid = {{"refuse", InvalidPrices::Refuse},
                                                          {"gap", InvalidPrices::Gap}};
    app.add_option("--invalid", c.input.invalid,
                   "A bar with a price that is not a positive number, or an open or close outside its low ... high: "
                   "refuse the input, or leave the bar out as a gap of its pair, named in the drop report")
        ->default_str("refuse")
        ->transform(Named(CLI::CheckedTransformer(invalid, CLI::ignore_case), "rule", "refuse, gap"))
        ->type_name("RULE")
        ->group(group);
    app.add_option("--price", c.input.price, "Price of a history export: close, open, high, low or typical "
                                             "((high + low + close) / 3)")
        ->default_str("close")
        ->transform(PriceTransformer())
        ->type_name("PRICE")
        ->needs(history)
        ->group(group);
    app.add_option("--period", period, fmt::format("Read only the history files of this timeframe ({}): the one "
                                                   "a .hst file's header states, the one an export's file name "
                                                   "states (EURUSD_H1.csv, EURUSD60.csv), else the spacing of its bars",
                                                   PeriodList()))
        ->transform(PeriodTransformer())
        ->type_name("PERIOD")
        ->needs(history)
        ->group(group);
}

void AddLayerOptions(CLI::App& app, CommandLine& c, Layer layer) {
    const char* group = "Layer parameters (passed to the library's export unchanged; it checks them)";
    for (const Param param : kestrova_layers::Info(layer).ParamList()) {
        if (param == Param::Channel) continue;  // the pair argument
        const auto& info = kestrova_layers::Info(param);
        // WithField hands the lambda the field that belongs to the parameter, whatever its type,
        // so one generic body serves them all. The field's value at this moment becomes the
        // default shown in the help.
        kestrova_layers::WithField(c.request.params, param, [&](auto& field) {
            app.add_option(fmt::format("--{}", info.name), field, std::string(info.help))
                ->capture_default_str()
                ->group(group);
        });
    }
}

void AddChartOptions(CLI::App& app, CommandLine& c) {
    const char* group = "Chart";
    app.add_flag("--panels,!--one-panel", c.chart.panels,
                 "Draw each series in a panel of its own on one axis of bars (the default), or all in one panel")
        ->group(group);
    app.add_option("--series", c.chart.series, "Draw only these series, by column name (USD,JPY; EURUSD,energy)")
        ->delimiter(',')
        ->transform(SeriesName())
        ->type_name("NAME,...")
        ->group(group);
}

void AddRunOptions(CLI::App& app, CommandLine& c) {
    const char* group = "Run";
    c.threads = AllCores();
    app.add_option("--threads", c.threads, "Threads for the rolling history (the output is the same for any number)")
        ->default_str("one per core")
        ->check(WholeNumber("--threads", "threads", kMinThreads, kMaxThreads))
        ->type_name("N")
        ->group(group);
    app.add_flag("-q,--quiet", c.quiet, "No notes and no progress bar on standard error")->group(group);
}

// "(GetNDClusterIndexes)", "(GetNormDiffIndexEURUSD ... GetNormDiffIndexCHFJPY)"
std::string ExportNames(Layer layer) {
    // Only the per-pair layer has an export for each channel, so its first and last names are
    // shown; the others show one name.
    if (layer != Layer::PerPair) return fmt::format("({})", kestrova_layers::ExportName(layer, 1));
    return fmt::format("({} ... {})", kestrova_layers::ExportName(layer, 1),
                       kestrova_layers::ExportName(layer, kPairCount));
}

void AddLayerCommand(CLI::App& app, CommandLine& c, Layer layer, Period& period) {
    const auto& info = kestrova_layers::Info(layer);
    const auto& tool = ToolInfo(layer);
    auto* sub = app.add_subcommand(std::string(tool.command),
                                   fmt::format("{} {}", tool.description, ExportNames(layer)));
    sub->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub->callback([&c, layer] {
        c.command = Command::Layer;
        c.request.layer = layer;
    });
    if (info.takesPair) {
        sub->add_option("pair", c.request.params.channel,
                        fmt::format("The pair, in any case, with any broker prefix or suffix: {}", PairList()))
            ->required()
            ->transform(kPairChannel)
            ->type_name("PAIR");
    }
    AddInputOptions(*sub, c, period);
    AddLayerOptions(*sub, c, layer);
    const char* group = "Output";
    auto* window = sub->add_flag("--window", c.window,
                                 "One call over the COUNT bars ending at --to (or the last bar), writing all COUNT "
                                 "values it returns, instead of the rolling history")
                       ->group(group);
    sub->add_option("--from", c.from, "First bar of the output (a date, or 'YYYY-MM-DD HH:MM')")
        ->check(kTime)
        ->type_name("TIME")
        ->excludes(window)
        ->group(group);
    sub->add_option("--to", c.to, "Last bar of the output (a date includes the whole day)")
        ->check(kTime)
        ->type_name("TIME")
        ->group(group);
    sub->add_option("--last", c.last, "Only the last N bars of the output")
        ->check(WholeNumber("--last", "bars", 1))
        ->type_name("N")
        ->excludes(window)
        ->group(group);
    sub->add_option("-o,--output", c.output, "CSV file to write (time, then one column per series), written "
                                             "atomically; default or '-': standard output")
        ->type_name("FILE")
        ->group(group);
    sub->add_option("--plot", c.plot, "Also draw the series against time into FILE.png or FILE.svg")
        ->type_name("FILE")
        ->group(group);
    AddChartOptions(*sub, c);
    AddRunOptions(*sub, c);
}

CLI::App* AddStrengthCommand(CLI::App& app, CommandLine& c, Period& period, std::string& plot, bool& noPlot) {
    auto* sub = app.add_subcommand("strength", "The default: the latest currency strengths as a table and a chart "
                                               "of their ND indexes over the last year");
    sub->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub->callback([&c] {
        c.command = Command::Strength;
        c.request.layer = Layer::ND;
    });
    AddInputOptions(*sub, c, period);
    AddLayerOptions(*sub, c, Layer::ND);
    const char* group = "Output";
    sub->add_option("--to", c.to, "Bar to report on (default: the last bar)")
        ->check(kTime)
        ->type_name("TIME")
        ->group(group);
    sub->add_option("--days", c.days, "Calendar days shown in the chart")
        ->capture_default_str()
        ->check(WholeNumber("--days", "days", 1))
        ->type_name("N")
        ->group(group);
    auto* chart = sub->add_option("--plot", plot, "Chart file, .png or .svg, written after the table")
                      ->capture_default_str()
                      ->type_name("FILE")
                      ->group(group);
    sub->add_flag("--no-plot", noPlot, "No chart (the same as --plot '')")->excludes(chart)->group(group);
    AddChartOptions(*sub, c);
    AddRunOptions(*sub, c);
    return sub;
}

// What a front-end bound of the parameter table asks for: "a finite number",
// "a whole number from 1 to 1024".
std::string FrontExpectation(const kestrova_parameters::Parameter& row) {
    const char* number = row.type == kestrova_parameters::Type::Int32 ? "a whole number" : "a number";
    if (row.front != kestrova_parameters::Front::Range) {
        return row.type == kestrova_parameters::Type::Int32 ? number : "a finite number";
    }
    return fmt::format("{} from {} to {}", number, row.frontMin, row.frontMax);
}

// The first of the layer's parameters refused before any input is read: by a
// front-end bound of the parameter table (a value that is not finite, or one
// outside its range), in the layer's parameter order; then by the first of
// the library's rules, in the order it checks them, with the library's
// meaning of the status.
std::optional<std::string> RefusedParameter(const LayerSpec& request) {
    namespace table = kestrova_parameters;
    const auto& info = request.Info();
    const auto param = [&](std::string_view name) -> std::optional<Param> {
        for (const Param p : info.ParamList()) {
            if (kestrova_layers::Info(p).name == name) return p;
        }
        return std::nullopt;
    };
    const auto valueOf = [&](std::string_view name) { return kestrova_layers::Value(request.params, *param(name)); };
    for (const Param p : info.ParamList()) {
        const std::string_view name = kestrova_layers::Info(p).name;
        const table::Parameter* row = table::FindNumber(name);
        if (p == Param::Channel || row == nullptr || !table::FrontRefuses(*row, valueOf(name))) continue;
        return fmt::format("--{} {}: expected {}", name, valueOf(name), FrontExpectation(*row));
    }
    const table::Rule* rule =
        table::FirstRefusal([&](std::string_view name) { return param(name).has_value(); }, valueOf);
    if (rule == nullptr) return std::nullopt;
    std::string options = fmt::format("--{} {}", rule->parameter, valueOf(rule->parameter));
    if (!rule->other.empty()) options = fmt::format("--{} {} {}", rule->other, valueOf(rule->other), options);
    return fmt::format("{}: {}", options, DescribeResult(rule->status));
}

// --from after the end of --to (a date alone ends with its day).
std::optional<std::string> ReversedRange(const CommandLine& c) {
    if (c.from.empty() || c.to.empty()) return std::nullopt;
    // A value is present here, since kTime has already refused any text that ParseTimestamp cannot
    // read.
    Timestamp end = *ParseTimestamp(c.to);
    // Ten characters are a date without a time. '--to 2024-01-31' thus ends at 23:59:59, and a
    // --from of '2024-01-31 12:00' is still in range.
    if (c.to.size() == 10) end += kSecondsPerDay - 1;
    if (*ParseTimestamp(c.from) <= end) return std::nullopt;
    return fmt::format("--from {} is after --to {}: expected the first bar at or before the last", c.from, c.to);
}

// A message for a --series name that is none of this layer's columns.
std::optional<std::string> UnknownSeries(const CommandLine& c) {
    // Needs the finished request. 'energy', for instance, passes the parser with every command and
    // is refused here if the chosen layer has no such column.
    const std::vector<std::string> columns = SeriesNames(c.request);
    for (const std::string& name : c.chart.series) {
        if (std::find(columns.begin(), columns.end(), name) == columns.end()) {
            return fmt::format("--series: no series '{}' in this chart: expected one of {}", name,
                               fmt::join(columns, ", "));
        }
    }
    return std::nullopt;
}

std::vector<const CLI::App*> Commands(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App*) { return true; });
}

// The option names a command takes ("--count", "-o", "--output").
std::vector<std::string> OptionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        for (const std::string& name : option->get_fnames()) {
            if (name.size() > 1) names.push_back("--" + name);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The message for an argument `command` does not take: the commands whose
// option it is, else the nearest of its options.
std::string UnexpectedArgument(const CLI::App& app, const CLI::App& command, const std::string& argument) {
    if (!argument.starts_with("-")) {
        return fmt::format("{}: unexpected argument '{}': expected options (kestrova {} --help lists them)",
                           command.get_name(), argument, command.get_name());
    }
    const std::string name = argument.substr(0, argument.find('='));
    std::vector<std::string> others;
    for (const CLI::App* sub : Commands(app)) {
        const auto names = OptionNames(*sub);
        if (sub != &command && std::find(names.begin(), names.end(), name) != names.end()) {
            others.push_back(sub->get_name());
        }
    }
    if (!others.empty()) {
        return fmt::format("{}: not an option of {} (only of {})", name, command.get_name(), fmt::join(others, ", "));
    }
    return fmt::format("{}: unknown option of {}{}", name, command.get_name(),
                       DidYouMean(NearestNames(name, OptionNames(command))));
}

// A first argument that is neither an option nor a command: a mistyped command.
std::optional<std::string> UnknownCommand(const CLI::App& app, const std::vector<std::string>& args) {
    if (args.empty() || args.front().starts_with("-")) return std::nullopt;
    std::vector<std::string> names;
    for (const CLI::App* sub : Commands(app)) {
        if (sub->check_name(args.front())) return std::nullopt;
        names.push_back(sub->get_name());
    }
    return fmt::format("unknown command '{}'{}: expected one of {}, or options of strength", args.front(),
                       DidYouMean(NearestNames(args.front(), names)), fmt::join(names, ", "));
}

// Without a command, or with options first, the command is 'strength'.
std::vector<std::string> WithCommand(std::vector<std::string> args) {
    if (args.empty()) return args;
    const std::string& first = args.front();
    const bool topLevel = first == "-h" || first == "--help" || first == "--version" || first == "--help-all" ||
                          first == "--bash-completion";
    if (!topLevel && first.starts_with("-")) args.insert(args.begin(), "strength");
    return args;
}

// A parse error in one line: CLI11's "NAME: " before a message of ours that
// names the option itself is dropped.
std::string ParseErrorText(const CLI::App& app, const CLI::ParseError& e, const std::vector<std::string>& args) {
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        const auto selected = app.get_subcommands();
        const CLI::App& command = selected.empty() ? app : *selected.front();
        const std::vector<std::string> extras = command.remaining();
        for (const std::string& arg : args) {
            if (std::find(extras.begin(), extras.end(), arg) != extras.end()) {
                return UnexpectedArgument(app, command, arg);
            }
        }
    }
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && !app.get_subcommands().empty()) {
        const std::string command = app.get_subcommands().front()->get_name();
        return fmt::format("{}: no pair given: expected one of {} (kestrova {} EURUSD)", command, PairList(), command);
    }
    std::string text = e.what();
    // "Could not convert: --count = many"
    static constexpr std::string_view kConversion = "Could not convert: ";
    if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr && text.starts_with(kConversion)) {
        const std::size_t equals = text.find(" = ");
        const std::string name = text.substr(kConversion.size(), equals - kConversion.size());
        const auto selected = app.get_subcommands();
        const CLI::App& command = selected.empty() ? app : *selected.front();
        const CLI::Option* option = command.get_option_no_throw(name);
        const bool whole = option != nullptr && option->get_type_name() == "INT";
        if (equals != std::string::npos) {
            return fmt::format("{} {}: expected {}", name, text.substr(equals + 3), whole ? "a whole number" : "a number");
        }
    }
    const std::size_t colon = text.find(": ");
    if (colon != std::string::npos && text.compare(colon + 2, colon, text, 0, colon) == 0) text.erase(0, colon + 2);
    return text;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& c) {
    CLI::App app("kestrova: currency cluster indexes and signals of the ten pairs EURUSD ... CHFJPY, over the "
                 "built-in daily prices or your own price history. Without a command it runs 'strength' (with "
                 "strength's options).",
                 "kestrova");
    app.set_help_all_flag("--help-all", "Print the help of every command and exit");
    app.set_version_flag("--version", fmt::format("kestrova {}", KESTROVA_VERSION), "Print the version and exit");
    app.formatter(MakeHelpFormatter());
    bool completion = false;
    app.add_flag("--bash-completion", completion, "Print the bash completion script")->group("");  // for the build
    std::string strengthPlot = "kestrova-strength.png";
    bool noPlot = false;
    Period period = Period::D1;
    AddStrengthCommand(app, c, period, strengthPlot, noPlot);
    for (const auto& info : kestrova_layers::kLayers) AddLayerCommand(app, c, info.layer, period);
    app.require_subcommand(0, 1);
    app.footer(
        "Each layer command writes CSV: a time column, then one column per series (the five currencies USD, EUR, "
        "GBP, CHF, JPY; or the pair, its base and quote currency, and for 'pair' the energy). By default it is the "
        "rolling history: for every bar from the COUNT-th on, the layer over the COUNT bars ending there, on fresh "
        "copies of the prices, keeping that last bar's values - what an indicator showed at each bar, without "
        "look-ahead. 'kestrova COMMAND --help' lists a command's options.\n\n"
        "Exit status: 0 done, 1 invalid options, 2 unusable input, 3 the library returned a status (its meaning is "
        "printed), 4 an output cannot be written (a file, standard output, a chart), 5 the tool failed (out of "
        "memory).\n\n"
        "Examples:\n"
        "  kestrova                                      latest strengths, chart in kestrova-strength.png\n"
        "  kestrova --history ~/exports --period H1      the same from your own hourly exports\n"
        "  kestrova nd --from 2024-01-01 --plot nd.png   ND history of 2024 as CSV and chart\n"
        "  kestrova signals eurusd --history ~/exports --price typical -o signals.csv");
    const std::vector<std::string> given = WithCommand({argv + 1, argv + argc});
    if (const auto unknown = UnknownCommand(app, given)) {
        fmt::print(stderr, "kestrova: {}\n", Printable(*unknown));
        return kExitUsage;
    }
    std::vector<std::string> args(given.rbegin(), given.rend());  // CLI11 takes the arguments last first
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        // Printed here, so that a failed write is seen (exit 4).
        PrintOut(app.help());
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        PrintOut(app.help("", CLI::AppFormatMode::All));
        return kExitOk;
    } catch (const CLI::CallForVersion& e) {
        PrintOut(fmt::format("{}\n", e.what()));
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        fmt::print(stderr, "kestrova: {}\n", Printable(ParseErrorText(app, e, given)));
        return kExitUsage;
    }
    if (completion) {
        std::vector<std::string> periods;
        for (int p = 0; p <= static_cast<int>(Period::MN1); ++p) periods.emplace_back(PeriodName(static_cast<Period>(p)));
        std::vector<std::string_view> prices;
        for (const auto& [name, field] : kPriceFields) prices.push_back(name);
        std::vector<std::string> series(kCurrencyNames.begin(), kCurrencyNames.end());
        series.insert(series.end(), kPairNames.begin(), kPairNames.end());
        series.push_back("energy");
        PrintOut(BashCompletion(app, {{"PAIR", fmt::format("{}", fmt::join(kPairNames, " "))},
                                      {"PRICE", fmt::format("{}", fmt::join(prices, " "))},
                                      {"PERIOD", fmt::format("{}", fmt::join(periods, " "))},
                                      {"RULE", "refuse gap"},
                                      {"NAME,...", fmt::format("{}", fmt::join(series, " "))}}));
        return kExitOk;
    }
    if (c.command == Command::Strength) {
        c.plot = noPlot ? std::string() : strengthPlot;
    }
    for (const auto* sub : app.get_subcommands()) {
        if (sub->count("--period") > 0) c.input.period = period;
    }
    for (const auto& refused : {RefusedParameter(c.request), ReversedRange(c), UnknownSeries(c)}) {
        if (refused) {
            fmt::print(stderr, "kestrova: {}\n", *refused);
            return kExitUsage;
        }
    }
    return std::nullopt;
}

}  // namespace kestrova_cli
