// kestrova._native: the library's exports, its layer table and the tool's
// readers and layer runs, for the Python package. Every export is reached
// through the export list's tables (kestrova_export_table.h), so a new
// export needs no code here; kestrova/_arrays.py gives each a Python
// function. Every call into the library runs without the GIL.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "abi/positional_call.h"
#include "abi/statuses.h"
#include "abi/validate.h"
#include "cli/bar_prices.h"
#include "cli/history_folder.h"
#include "cli/input.h"
#include "cli/layers.h"
#include "cli/rolling.h"
#include "cli/status.h"
#include "cli/wide_csv.h"
#include "cli/pairs.h"
#include "kestrova.h"
#include "kestrova_export_table.h"
#include "layers/cluster_layers.h"

namespace py = pybind11;

namespace {

using kestrova_cli::InputError;
using kestrova_cli::PriceTable;

// ---- Exports --------------------------------------------------------------

using kestrova::CallExport;
using Args = kestrova::PositionalArgs;

// One row of the table that Exports() builds. Call walks params to place the Python arguments and
// then goes through the call pointer, which returns a double for int32 exports too; a double holds
// every int32 exactly.
struct Export {
    std::string name;
    int ordinal;
    // Passed on to Python by ExportList; Call never reads it, since it returns a double either
    // way.
    std::string result;                                       // "int32" or "double"
    // Call compares the type text with "int32" and "double" and treats anything else as a series,
    // so the spelling of these two matters.
    std::vector<std::pair<std::string, std::string>> params;  // (type, name) in call order
    std::string doc;
    double (*call)(const Args&);
};

// Cuts the list at commas and each item at its first space. "int32 count, double width" has its
// comma at 11, so the first item is the range 0 ... 10 and the second starts at 12, giving (int32,
// count) and (double, width). An empty list gives no parameters.
std::vector<std::pair<std::string, std::string>> ParseParams(const std::string& list) {
    // "int32 count, int32 mode, double width, ..., series series"
    std::vector<std::pair<std::string, std::string>> params;
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find(',', at);
        // The last item has no comma after it, so it runs to the end of the text.
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(at, end - at);
        // The blank after a comma must go first; otherwise the search for a space would stop at
        // position 0 and the type would come out empty.
        item.erase(0, item.find_first_not_of(' '));
        const std::size_t space = item.find(' ');
        params.emplace_back(item.substr(0, space), item.substr(space + 1));
        // After the last item this is one past the size, which ends the loop.
        at = end + 1;
    }
    return params;
}

// The table is built on the first call, under C++'s thread-safe initialisation of local statics,
// and is not changed afterwards, so references and pointers into it stay valid. Two macro lists
// feed it: one supplies the callable, the other the description, and they are joined by export
// name.
const std::vector<Export>& Exports() {
    static const std::vector<Export> all = [] {
        std::map<std::string, double (*)(const Args&)> calls;
// Each lambda names its export directly and captures nothing, which is what lets it convert to the
// plain function pointer kept in Export::call.
#define KESTROVA_PY_CALL(ordinal, name, ...) calls[#name] = [](const Args& a) { return CallExport(&::name, a); };
        KESTROVA_EXPORT_TABLE(KESTROVA_PY_CALL)
#undef KESTROVA_PY_CALL
        std::vector<Export> list;
#define KESTROVA_PY_SECTION(title, doc)
// at() throws when the list names an export that has no entry in calls; operator[] would store a
// null pointer instead, and that would only show when Call used it.
#define KESTROVA_PY_EXPORT(ordinal, name, result, params, doc) \
    list.push_back({#name, ordinal, result, ParseParams(params), doc, calls.at(#name)});
        KESTROVA_EXPORT_LIST(KESTROVA_PY_SECTION, KESTROVA_PY_EXPORT)
#undef KESTROVA_PY_SECTION
#undef KESTROVA_PY_EXPORT
        return list;
    }();
    return all;
}

// Builds new Python objects on every call, so a caller that edits the result does not alter the
// table Call works from.
py::list ExportList() {
    py::list out;
    for (const Export& e : Exports()) {
        py::list params;
        for (const auto& [type, name] : e.params) params.append(py::make_tuple(type, name));
        py::dict d;
        d["name"] = e.name;
        d["ordinal"] = e.ordinal;
        d["result"] = e.result;
        d["params"] = params;
        d["doc"] = e.doc;
        out.append(d);
    }
    return out;
}

// Calls export `name` with one argument per parameter: a Python int, a float,
// or a writable C-contiguous float64 array for each series (the Python side
// has checked their lengths). The arrays stay referenced by `arguments`
// while the library works without the GIL.
double Call(const std::string& name, const py::list& arguments) {
    const Export* target = nullptr;
    for (const Export& e : Exports())
        if (e.name == name) target = &e;
    if (!target) throw py::value_error("no export named " + name);
    // Must come before the loop, which indexes the argument list by parameter position.
    if (arguments.size() != target->params.size())
        throw py::type_error(name + " takes " + std::to_string(target->params.size()) + " arguments");
    const std::size_t n = target->params.size();
    Args a;
    // Position i is shared by all three slot arrays; only the array for the parameter's type is
    // filled there. NormRange(start, end, top, bottom, series) thus uses ints[0], ints[1],
    // reals[2], reals[3] and series[4].
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& type = target->params[i].first;
        const py::handle value = arguments[i];
        if (type == "int32") {
            // The pybind11 cast throws when the value does not fit in 32 bits, so nothing is cut
            // off silently.
            a.ints[i] = value.cast<std::int32_t>();
        } else if (type == "double") {
            a.reals[i] = value.cast<double>();
        } else {
            // The borrow itself checks nothing; the isinstance test below does, and it stands
            // first so that flags() is only asked of a real numpy array. An array of another type
            // is refused rather than converted, because the library would write its results into
            // the converted copy and the caller's array would stay as it was.
            auto array = py::reinterpret_borrow<py::array>(value);
            if (!py::isinstance<py::array_t<double>>(array) || !(array.flags() & py::array::c_style) ||
                !array.writeable())
                throw py::type_error(name + ": " + target->params[i].second +
                                     " must be a writable C-contiguous float64 array");
            a.series[i] = static_cast<double*>(array.mutable_data());
        }
    }
    // Released only after the last Python object has been read; from here on the call needs just
    // the plain values in a and the static table. The destructor takes the GIL back before control
    // returns to pybind11, also when an exception passes.
    py::gil_scoped_release unlocked;
    return target->call(a);
}

// ---- Statuses ---------------------------------------------------------------

// What a result means: the status table's text for a code, else the texts
// for NaN and for a negative coefficient product.
std::string Meaning(double result) {
    // NaN has to be caught first: it fails every comparison below and must not reach the cast to
    // int.
    if (std::isnan(result)) return kestrova::kNotANumberMeaning;
    // Tested before the sign because status codes are negative too: -7 would otherwise get the
    // text for a negative product.
    if (kestrova_cli::IsStatusCode(result)) return kestrova::StatusMeaning(static_cast<int>(result));
    if (result < 0.0) return kestrova::kNegativeProductMeaning;
    // Zero and positive results are not failures and have no text.
    return "";
}

// ---- Layers ---------------------------------------------------------------

std::string OutputKey(kestrova_layers::Output o) {
    // Outputs without a case of their own are taken as currencies, with the enumerator's value as
    // index into kCurrencyNames. Those enumerators must therefore keep that array's order, and a
    // new output that is not a currency needs its own case.
    switch (o) {
    case kestrova_layers::Output::Pair: return "pair";
    case kestrova_layers::Output::Base: return "base";
    case kestrova_layers::Output::Quote: return "quote";
    case kestrova_layers::Output::Energy: return "energy";
    default: break;
    }
    return std::string(kestrova_layers::kCurrencyNames[static_cast<int>(o)]);
}

py::list LayerList() {
    py::list out;
    for (const auto& info : kestrova_layers::kLayers) {
        const auto& tool = kestrova_cli::ToolInfo(info.layer);
        py::list params, outputs;
        for (const auto param : info.ParamList()) params.append(std::string(kestrova_layers::Info(param).name));
        for (int c = 0; c < info.outputCount; ++c)
            outputs.append(OutputKey(info.outputs[static_cast<std::size_t>(tool.columns[c])]));
        py::dict d;
        d["command"] = std::string(tool.command);
        d["export"] = std::string(info.exportName);
        d["takes_pair"] = info.takesPair;
        d["params"] = params;
        d["columns"] = outputs;  // in the tool's column order
        d["title"] = std::string(tool.title);
        d["y_label"] = std::string(tool.yLabel);
        out.append(d);
    }
    return out;
}

// Reads the values from a default-constructed Params, so a changed default there reaches Python
// without an edit here.
py::dict Defaults() {
    const kestrova_layers::Params p;
    py::dict d;
    for (const auto& info : kestrova_layers::kParams)
        d[py::str(std::string(info.name))] = kestrova_layers::Value(p, info.param);
    // These three are assigned after the loop, so the members' own values stand even if the loop
    // wrote the same keys.
    d["channel"] = p.channel;
    d["count"] = p.count;
    d["mode"] = p.mode;
    return d;
}

kestrova_layers::Layer LayerNamed(const std::string& command) {
    for (const auto& tool : kestrova_cli::kToolLayers)
        if (tool.command == command) return tool.layer;
    throw py::value_error("no layer named " + command);
}

// Starts from the defaults and overwrites only what the dict holds. The loop goes over the
// parameter table, not the dict, so a key the table does not list is never looked at.
kestrova_layers::Params ParamsFrom(const py::dict& values) {
    kestrova_layers::Params p;
    for (const auto& info : kestrova_layers::kParams) {
        const py::str key(std::string(info.name));
        if (!values.contains(key)) continue;
        // The cast goes to the field's own type, so an integer field refuses 2.5 with an exception
        // instead of truncating it. decltype gives a reference here, hence the remove_reference_t.
        kestrova_layers::WithField(p, info.param, [&](auto& field) {
            field = values[key].cast<std::remove_reference_t<decltype(field)>>();
        });
    }
    return p;
}

// ---- Prices and layer runs ---------------------------------------------------

// times (int64 seconds, no time zone), prices (bars x 10), source, note.
py::tuple PricesToPython(const PriceTable& t, const std::string& note) {
    const auto bars = static_cast<py::ssize_t>(t.Bars());
    py::array_t<std::int64_t> times(bars);
    py::array_t<double> prices({bars, static_cast<py::ssize_t>(kestrova_layers::kPairCount)});
    // The dimension count is checked once here and the element accesses are not, so the loops
    // below must stay within the shapes just allocated.
    auto tv = times.mutable_unchecked<1>();
    auto pv = prices.mutable_unchecked<2>();
    for (py::ssize_t i = 0; i < bars; ++i) {
        tv(i) = t.times[static_cast<std::size_t>(i)];
        for (int k = 0; k < kestrova_layers::kPairCount; ++k)
            pv(i, k) = t.prices[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
    }
    return py::make_tuple(times, prices, t.source, note);
}

// The tool's input: a wide CSV (its path, or with `text` its contents named
// `csv`), a folder of history exports, or with neither the built-in prices.
py::tuple LoadPrices(const std::string& csv, const std::string& history, const std::string& price,
                     const std::string& period, const std::string& invalid, const std::optional<std::string>& text) {
    kestrova_cli::InputOptions options;
    options.csv = csv;
    options.history = history;
    if (text) options.csvText = *text;
    bool known = false;
    for (const auto& [name, field] : kestrova_cli::kPriceFields)
        if (name == price) options.price = field, known = true;
    if (!known) throw py::value_error("price must be one of close, open, high, low, typical, not '" + price + "'");
    if (!period.empty()) {
        options.period = kestrova_cli::ParsePeriod(period);
        if (!options.period) throw py::value_error("unknown period '" + period + "': " + kestrova_cli::PeriodList());
    }
    if (invalid != "refuse" && invalid != "gap")
        throw py::value_error("invalid must be 'refuse' or 'gap', not '" + invalid + "'");
    options.invalid = invalid == "gap" ? kestrova_cli::InvalidPrices::Gap : kestrova_cli::InvalidPrices::Refuse;
    std::string note;
    PriceTable table;
    {
        py::gil_scoped_release unlocked;
        table = kestrova_cli::LoadPrices(options, note);
    }
    return PricesToPython(table, note);
}

// Where a bars x pairs array of prices holds a price the readers would not
// take (their rule, CheckPrice): for frames given to the layers.
py::array_t<bool> UnusablePrices(const py::array_t<double, py::array::c_style | py::array::forcecast>& prices) {
    py::array_t<bool> unusable(prices.request().shape);
    const double* in = prices.data();
    bool* out = unusable.mutable_data();
    for (py::ssize_t i = 0; i < prices.size(); ++i)
        out[i] = kestrova_cli::CheckPrice(in[i]) != kestrova_cli::PriceFault::None;
    return unusable;
}

PriceTable PricesFromPython(const py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>& times,
                            const py::array_t<double, py::array::c_style | py::array::forcecast>& prices,
                            const std::string& source) {
    // The dimension counts are tested before the shapes, because asking pybind11 for the length of
    // a missing dimension throws an error of its own in place of this message.
    if (prices.ndim() != 2 || prices.shape(1) != kestrova_layers::kPairCount || times.ndim() != 1 ||
        times.shape(0) != prices.shape(0))
        throw py::value_error("prices must have one row per bar time and the ten pair columns");
    PriceTable t;
    t.source = source;
    const auto tv = times.unchecked<1>();
    const auto pv = prices.unchecked<2>();
    // The inverse of PricesToPython: row i, column k is appended to pair k's vector, in bar order.
    // Zero rows give an empty table.
    for (py::ssize_t i = 0; i < times.shape(0); ++i) {
        t.times.push_back(tv(i));
        for (int k = 0; k < kestrova_layers::kPairCount; ++k) t.prices[static_cast<std::size_t>(k)].push_back(pv(i, k));
    }
    return t;
}

// The tool's single window: the layer over all bars of `prices` (the count
// bars of one window). Returns (True, column names, values count x series)
// or, for a failing call, (False, result).
py::tuple RunWindow(const std::string& command, const py::dict& params,
                    const py::array_t<double, py::array::c_style | py::array::forcecast>& prices) {
    py::array_t<std::int64_t> times(prices.ndim() == 2 ? prices.shape(0) : 0);
    std::fill_n(times.mutable_data(), times.size(), 0);
    const PriceTable table = PricesFromPython(times, prices, "prices");
    const kestrova_cli::LayerSpec request{LayerNamed(command), ParamsFrom(params)};
    kestrova_cli::LayerRun run;
    {
        py::gil_scoped_release unlocked;
        run = kestrova_cli::SingleWindow(table, request, table.Bars() - 1);
    }
    if (run.failure) return py::make_tuple(false, run.failure->result);
    const auto rows = static_cast<py::ssize_t>(run.table.Rows());
    const auto columns = static_cast<py::ssize_t>(run.table.names.size());
    py::array_t<double> values({rows, columns});
    auto vv = values.mutable_unchecked<2>();
    for (py::ssize_t r = 0; r < rows; ++r) {
        for (py::ssize_t c = 0; c < columns; ++c)
            vv(r, c) = run.table.columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    }
    return py::make_tuple(true, run.table.names, values);
}

// The pair a price column's name stands for, as the readers match names: the
// wide CSV's header rule ("EURUSD", "eur/usd", any case), else a broker's
// symbol ("EURUSDm", "gbpusd.pro"). -1 for none, -2 for a name with two.
int ColumnPair(const std::string& name) {
    if (const auto pair = kestrova_cli::FindPair(kestrova_cli::HeaderKey(name))) return *pair;
    return kestrova_cli::PairInName(name);
}

}  // namespace

PYBIND11_MODULE(_native, m) {
    m.doc() = "The Kestrova library, its layer table and the tool's readers (internal; use the kestrova package)";
    py::register_exception<InputError>(m, "InputError", PyExc_ValueError);
    m.def("exports", &ExportList, "Every export of the export list: name, ordinal, result, params, doc");
    m.def("call", &Call, py::arg("name"), py::arg("arguments"), "Calls an export; returns its result");
    m.def("meaning", &Meaning, py::arg("result"), "What a failing result means");
    m.def("is_status_code", &kestrova_cli::IsStatusCode, py::arg("result"));
    m.def("layers", &LayerList, "The cluster layers of the layer table");
    m.def("defaults", &Defaults, "The layer parameters' defaults (the tool's and the terminal kit's)");
    m.def("load_prices", &LoadPrices, py::arg("csv"), py::arg("history"), py::arg("price"), py::arg("period"),
          py::arg("invalid"), py::arg("text"),
          "The tool's input: a wide CSV, a folder of history exports, or (both empty) the built-in prices");
    m.def("run_window", &RunWindow, py::arg("layer"), py::arg("params"), py::arg("prices"),
          "One layer call over all bars of prices (bars x 10): (True, names, values) or (False, result)");
    m.def("unusable_prices", &UnusablePrices, py::arg("prices"),
          "Where an array of prices holds one the readers would not take");
    m.def("column_pair", &ColumnPair, py::arg("name"),
          "The pair (0 ... 9) a price column's name stands for; -1 none, -2 two");
    m.def("describe", &kestrova_cli::DescribeResult, py::arg("result"),
          "A failing result as the tool words it: \"status -3: ...\" or what it means");
    m.def(
        "check_layer",
        [](const std::string& layer, const py::dict& params) {
            return kestrova::CheckLayer(LayerNamed(layer), ParamsFrom(params));
        },
        py::arg("layer"), py::arg("params"), "The layer's parameter checks: 0 or the status the layer returns");
    m.def("pair_in_name", [](const std::string& name) { return kestrova_cli::PairInName(name); }, py::arg("name"),
          "The pair (0 ... 9) a symbol or file name names, as the tool matches them; -1 none, -2 two");
    m.attr("pair_names") = std::vector<std::string>(kestrova_layers::kPairNames.begin(), kestrova_layers::kPairNames.end());
    m.attr("currency_names") =
        std::vector<std::string>(kestrova_layers::kCurrencyNames.begin(), kestrova_layers::kCurrencyNames.end());
    m.attr("version") = KESTROVA_VERSION;
    m.attr("max_bars") = KESTROVA_MAX_BARS;
    m.attr("min_bars") = KESTROVA_MIN_BARS;
}
