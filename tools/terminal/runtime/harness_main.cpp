// The harness: loads the history file, the program and its DLLs, drives the
// events and writes the indicator's buffers. Exit status: 0 ran to the end,
// 2 bad arguments or input, 5 a DLL or an export missing, 6 the program
// failed (OnInit refused, a critical runtime error).
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform.h"
#include "terminal.h"

namespace {

using namespace mql;

struct Options {
    std::string program, history, chart, out;
    std::string files;          // the terminal's files folder
    long long diskSpace = -1;   // bytes free on its disk; -1: no limit
    std::vector<std::string> locked;  // files another program holds open
    std::vector<std::string> moreHistory;  // history files of further timeframes
    int periodMinutes = 0;
    std::vector<std::pair<std::string, std::string>> inputs;
    std::vector<DllMapping> dlls;
    int loadBars = -1;       // -1: all bars (indicators, scripts), 1 (experts)
    int ticksPerBar = -1;    // -1: 2 (indicators), 1 (experts)
    std::vector<int> reloadAfter;
    std::vector<std::pair<std::string, int>> updating;
    int idleTimers = 2;
    bool dllsAllowed = true;
    // What the server does to other symbols, by symbol name.
    std::vector<std::pair<std::string, std::string>> lag, stall, historyErrors, unsynchronised, late;
    int customLag = 0;
    bool customTimers = false;
    bool garbage = false;
    int stopAfter = 0;  // 0: run to the end
};

[[noreturn]] void Fail(int status, const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "mql-terminal: %s\n", message.c_str());
    ExitHarness(status);
}

std::pair<std::string, std::string> Split(const std::string& arg, const char* option) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) Fail(2, std::string(option) + " " + arg + ": expected NAME=VALUE");
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

int Number(const std::string& text, const char* option) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000000) {
        Fail(2, std::string(option) + " " + text + ": expected a whole number 0 or more");
    }
    return static_cast<int>(v);
}

int PeriodOfName(const std::string& name) {
    static const std::pair<const char*, int> names[] = {{"M1", 1}, {"M5", 5}, {"M15", 15}, {"M30", 30}, {"H1", 60},
                                                        {"H4", 240}, {"D1", 1440}, {"W1", 10080}, {"MN1", 43200}};
    for (const auto& [n, m] : names)
        if (name == n) return m;
    char* end = nullptr;
    const long v = std::strtol(name.c_str(), &end, 10);
    if (!name.empty() && *end == '\0' && PeriodConstant(static_cast<int>(v)) != 0) return static_cast<int>(v);
    Fail(2, "--period " + name + ": expected M1, M5, M15, M30, H1, H4, D1, W1, MN1 or minutes");
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Fail(2, a + ": needs a value");
            return argv[++i];
        };
        if (a == "--program") o.program = value();
        else if (a == "--history") o.history = value();
        else if (a == "--chart") o.chart = value();
        else if (a == "--more-history") o.moreHistory.push_back(value());
        else if (a == "--period") o.periodMinutes = PeriodOfName(value());
        else if (a == "--set") o.inputs.push_back(Split(value(), "--set"));
        else if (a == "--dll") {
            auto [module, path] = Split(value(), "--dll");
            o.dlls.push_back({module, path});
        } else if (a == "--out") o.out = value();
        else if (a == "--load-bars") o.loadBars = Number(value(), "--load-bars");
        else if (a == "--ticks-per-bar") o.ticksPerBar = Number(value(), "--ticks-per-bar");
        else if (a == "--reload-after") o.reloadAfter.push_back(Number(value(), "--reload-after"));
        else if (a == "--updating") {
            auto [symbol, k] = Split(value(), "--updating");
            o.updating.push_back({symbol, Number(k, "--updating")});
        } else if (a == "--idle-timers") o.idleTimers = Number(value(), "--idle-timers");
        else if (a == "--no-dlls") o.dllsAllowed = false;
        else if (a == "--files") o.files = value();
        else if (a == "--disk-space") o.diskSpace = Number(value(), "--disk-space");
        else if (a == "--locked") o.locked.push_back(value());
        else if (a == "--lag") o.lag.push_back(Split(value(), "--lag"));
        else if (a == "--stall") o.stall.push_back(Split(value(), "--stall"));
        else if (a == "--history-error") o.historyErrors.push_back(Split(value(), "--history-error"));
        else if (a == "--unsynchronised") o.unsynchronised.push_back(Split(value(), "--unsynchronised"));
        else if (a == "--late") o.late.push_back(Split(value(), "--late"));
        else if (a == "--icustom-lag") o.customLag = Number(value(), "--icustom-lag");
        else if (a == "--icustom-timers") o.customTimers = true;
        else if (a == "--garbage") o.garbage = true;
        else if (a == "--stop-after") o.stopAfter = Number(value(), "--stop-after");
        else if (a == "--status") (void)value();  // opened before parsing
        else Fail(2, "unknown option " + a);
    }
    if (o.history.empty()) Fail(2, "--history FILE is required");
    return o;
}

// The history file the native side writes from a folder of exports: its
// symbols and their timeframe in minutes.
void LoadHistory(const std::string& path, std::vector<SymbolData>& symbols, int& periodMinutes) {
    std::ifstream in(path);
    if (!in) Fail(2, path + ": cannot read the history file");
    std::string line;
    std::getline(in, line);
    if (line != "kestrova-terminal-history 1") Fail(2, path + ": not a history file of this harness");
    SymbolData* current = nullptr;
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "period") {
            fields >> periodMinutes;
        } else if (word == "symbol") {
            symbols.emplace_back();
            current = &symbols.back();
            fields >> current->name;
        } else if (current && !word.empty()) {
            MqlRates r{};
            long long t = std::strtoll(word.c_str(), nullptr, 10);
            r.time = t;
            std::string o, h, l, c;
            long long v = 0;
            fields >> o >> h >> l >> c >> v;
            if (!fields) Fail(2, path + ":" + std::to_string(lineNo) + ": expected time open high low close volume");
            r.open = std::strtod(o.c_str(), nullptr);
            r.high = std::strtod(h.c_str(), nullptr);
            r.low = std::strtod(l.c_str(), nullptr);
            r.close = std::strtod(c.c_str(), nullptr);
            r.tick_volume = v;
            current->all.push_back(r);
        }
    }
    for (auto& s : symbols) {
        s.periodMinutes = periodMinutes;
        s.bars = s.all;
        const double price = s.bars.empty() ? 1.0 : s.bars.back().close;
        s.digits = price >= 20.0 ? 3 : 5;
        s.point = s.digits == 3 ? 0.001 : 0.00001;
    }
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

// The chart's symbol: the name as given, else the one symbol whose name
// contains it (EURUSD finds EURUSD.r or fxEURUSD).
SymbolData& ChartSymbol(Market& market, const std::string& wanted) {
    if (SymbolData* s = market.Find(wanted)) return *s;
    SymbolData* found = nullptr;
    for (auto& s : market.symbols) {
        if (Upper(s.name).find(Upper(wanted)) == std::string::npos) continue;
        if (found) Fail(2, "--chart " + wanted + ": both " + found->name + " and " + s.name + " match");
        found = &s;
    }
    if (!found) {
        std::string names;
        for (const auto& s : market.symbols) names += (names.empty() ? "" : ", ") + s.name;
        Fail(2, "--chart " + wanted + ": no such symbol in the history (it has " + names + ")");
    }
    return *found;
}

// "N" (just event N, or from N on when `open`), "N-M", "N-" (to the end).
EventSpan Span(const std::string& text, bool open, const std::string& option) {
    EventSpan span;
    const std::size_t dash = text.find('-');
    span.from = Number(text.substr(0, dash), option.c_str());
    if (span.from < 1) Fail(2, option + ": events count from 1 (the first load)");
    if (dash == std::string::npos) {
        span.open = open;
    } else if (dash + 1 == text.size()) {
        span.open = true;
    } else {
        span.to = Number(text.substr(dash + 1), option.c_str());
        if (span.to < span.from) Fail(2, option + ": the span ends before it starts");
    }
    return span;
}

// The other symbol an option names; the chart's own symbol drives the
// events and cannot fall behind itself.
SymbolData& OtherSymbol(Market& market, const SymbolData& chart, const std::string& name, const char* option) {
    SymbolData* s = market.Find(name);
    if (!s) Fail(2, std::string(option) + " " + name + ": no such symbol in the history");
    if (s == &chart && std::string(option) != "--history-error" && std::string(option) != "--unsynchronised") {
        Fail(2, std::string(option) + " " + name + ": the chart's own symbol; name another one");
    }
    return *s;
}

void ApplyMisbehaviour(const Options& o, Market& market, const SymbolData& chart) {
    for (const auto& [name, bars] : o.lag) OtherSymbol(market, chart, name, "--lag").lag = Number(bars, "--lag");
    for (const auto& [name, events] : o.stall)
        OtherSymbol(market, chart, name, "--stall").stall = Span(events, true, "--stall " + name);
    for (const auto& [name, request] : o.historyErrors) {
        const std::size_t at = request.find('@');
        if (at == std::string::npos) Fail(2, "--history-error " + name + "=" + request + ": expected CODE@EVENTS");
        const int code = Number(request.substr(0, at), "--history-error");
        const bool known = MQL_VERSION == 4 ? (code == 4066 || code == 4073) : code == 4401;
        if (!known) {
            Fail(2, "--history-error " + name + "=" + request + ": the history errors are " +
                        (MQL_VERSION == 4 ? "4066 and 4073 in MQL4" : "4401 in MQL5"));
        }
        OtherSymbol(market, chart, name, "--history-error")
            .historyErrors.push_back({Span(request.substr(at + 1), false, "--history-error " + name), code});
    }
    for (const auto& [name, events] : o.unsynchronised) {
        OtherSymbol(market, chart, name, "--unsynchronised")
            .unsynchronised.push_back(Span(events, false, "--unsynchronised " + name));
    }
    for (const auto& [name, request] : o.late) {
        SymbolData& s = OtherSymbol(market, chart, name, "--late");
        const std::size_t colon = request.find(':'), at = request.find('@');
        if (colon == std::string::npos || at == std::string::npos || at < colon) {
            Fail(2, "--late " + name + "=" + request + ": expected FIRST:COUNT@EVENT");
        }
        const int first = Number(request.substr(0, colon), "--late");
        const int count = Number(request.substr(colon + 1, at - colon - 1), "--late");
        const int event = Number(request.substr(at + 1), "--late");
        if (count < 1 || first + count > static_cast<int>(s.all.size())) {
            Fail(2, "--late " + name + "=" + request + ": " + name + " has " + std::to_string(s.all.size()) + " bars");
        }
        s.late.push_back({first, count, event});
    }
    market.Arrive();
    market.customLag = o.customLag;
    market.customTimers = o.customTimers;
    market.garbage = o.garbage;
}

struct Run {
    Options options;
    ProgramBase* program = nullptr;
    SymbolData* chart = nullptr;
    int status = 0;
};

void Timers(ProgramBase& root) {
    for (ProgramBase* p : TimerPrograms(root)) RunTimer(*p);
}

// One market event: the chart's program sees the new prices.
void Deliver(ProgramBase& p) {
    BeginEvent(p);
    if (p.mqlState_.info.kind == ProgramKind::Indicator) CalculateIndicator(p);
    else if (p.mqlState_.info.kind == ProgramKind::Expert) RunTick(p);
    Refresh(p);
    Timers(p);
}

void WriteBuffers(const ProgramBase& p, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail(2, path + ": cannot write");
    const ProgramState& st = p.mqlState_;
    const std::vector<std::string> labels = BufferLabels(p);
    std::fprintf(f, "kestrova-terminal-buffers 1\n");
    for (std::size_t b = 0; b < labels.size(); ++b) std::fprintf(f, "%s%s", b ? "\t" : "", labels[b].c_str());
    std::fprintf(f, "\n");
    const SymbolData& s = *st.symbol;
    const int n = TheMarket().Visible(s);
    for (int i = 0; i < n; ++i) {
        std::fprintf(f, "%lld", static_cast<long long>(s.bars[static_cast<std::size_t>(i)].time));
        for (const BufferSlot& slot : st.buffers) {
            std::fputc('\t', f);
            if (!slot.array || i >= slot.array->Size()) continue;
            const double v = slot.array->AtPhysical(i);
            if (v == slot.empty) continue;
            std::fprintf(f, "%.17g", v);
        }
        std::fputc('\n', f);
    }
    if (std::fclose(f) != 0) Fail(2, path + ": cannot write");
}

// MQL5: the empty value of each data buffer is its plot's.
void ApplyPlotEmptyValues(ProgramState& st) {
#if MQL_VERSION == 5
    std::size_t buffer = 0;
    for (std::size_t plot = 0; plot < st.plots.size() && buffer < st.buffers.size(); ++plot, ++buffer)
        if (st.plots[plot].emptySet) st.buffers[buffer].empty = st.plots[plot].empty;
#else
    (void)st;
#endif
}

// What the misbehaviours did, one line each, so that a test can tell that
// the program met them whatever it made of them.
void ReportMisbehaviour() {
    const Market& market = TheMarket();
    for (const SymbolData& s : market.symbols) {
        std::string what;
        auto add = [&what](const std::string& part) { what += (what.empty() ? "" : "; ") + part; };
        if (s.lag) add(std::to_string(s.lag) + " bars behind the chart");
        if (s.stall.from) add("no new bars from event " + std::to_string(s.stall.from));
        if (!s.historyErrors.empty()) add(std::to_string(s.failedRequests) + " requests failed with a history error");
        if (!s.unsynchronised.empty())
            add(std::to_string(s.unsynchronisedAnswers) + " answers while not synchronised");
        for (const auto& l : s.late)
            add(std::to_string(l.count) + " bars from bar " + std::to_string(l.first) + " arrived at event " +
                std::to_string(l.event));
        if (!what.empty()) std::fprintf(stderr, "mql-terminal: %s: %s\n", s.name.c_str(), what.c_str());
    }
    if (market.garbage) std::fprintf(stderr, "mql-terminal: %lld new buffer elements held garbage\n", market.garbageElements);
    if (market.earlyReads)
        std::fprintf(stderr, "mql-terminal: %d iCustom reads came before the indicator had calculated\n",
                     market.earlyReads);
}

// One line: the events, the longest handler and its time inside DLLs.
void ReportTiming() {
    const HandlerTiming& t = LongestHandler();
    if (t.seconds < 0) return;
    std::fprintf(stderr, "mql-terminal: timing: %d events; longest handler %s of %s at bar %s: %.3f ms, %.3f ms of it "
                         "inside DLLs\n",
                 TheMarket().event, t.handler.c_str(), t.program.c_str(), TextOf(t.bar).c_str(), t.seconds * 1e3,
                 t.secondsInDlls * 1e3);
}

void Simulate(Run& run) {
    Options& o = run.options;
    Market& market = TheMarket();
    const int total = static_cast<int>(run.chart->bars.size());
    std::unique_ptr<ProgramBase> program = LoadProgram(o.program, *run.chart);
    if (!program) Fail(2, "no program named " + o.program + " is linked into this harness");
    ProgramState& st = program->mqlState_;
    const ProgramKind kind = st.info.kind;
    for (const auto& [name, value] : o.inputs) {
        bool found = false;
        for (const InputSlot& input : st.info.inputs) {
            if (input.name != name) continue;
            found = true;
            try {
                input.set(InputValue(value));
            } catch (const std::invalid_argument& e) {
                Fail(2, "--set " + name + "=" + value + ": " + e.what());
            }
        }
        if (!found) {
            std::string names;
            for (const InputSlot& input : st.info.inputs) names += (names.empty() ? "" : ", ") + input.name;
            Fail(2, "--set " + name + ": " + o.program + " has no such input (its inputs: " +
                        (names.empty() ? "none" : names) + ")");
        }
    }
    const int ticks = o.ticksPerBar >= 0 ? o.ticksPerBar : kind == ProgramKind::Expert ? 1 : 2;
    int visible = o.loadBars >= 0 ? std::min(o.loadBars, total) : kind == ProgramKind::Expert ? 1 : total;
    visible = std::max(visible, 1);
    market.now = run.chart->bars[static_cast<std::size_t>(visible - 1)].time;
    market.tickFraction = ticks > 0 ? 1.0 / ticks : 1.0;

    if (!o.out.empty() && kind != ProgramKind::Indicator) {
        Fail(2, "-o: " + o.program + " is not an indicator: only indicators have buffers to write");
    }
    if (kind == ProgramKind::Script) {
        RunStart(*program);
        ReportObjects(true);
        ReportTiming();
        std::fprintf(stderr, "mql-terminal: %s ran to the end\n", o.program.c_str());
        return;
    }
    if (!InitProgram(*program)) {
        Fail(6, o.program + ": OnInit failed (returned non-zero): the program is not run");
    }
    ApplyPlotEmptyValues(st);
    // With --stop-after the run ends after that event, as the chart was then.
    auto more = [&] { return o.stopAfter == 0 || market.event < o.stopAfter; };
    // The reloads after the first load (0) or after the N-th new bar.
    auto reloadsAfter = [&](int arrived) {
        for (int r : o.reloadAfter) {
            if (r != arrived || !more()) continue;
            ++market.reloadVersion;
            Deliver(*program);
        }
    };
    Deliver(*program);  // the first load (prev_calculated 0) or the first tick
    for (int k = 2; k <= ticks && more(); ++k) {
        market.tickFraction = static_cast<double>(k) / ticks;
        Deliver(*program);
    }
    reloadsAfter(0);
    for (int b = visible; b < total && more(); ++b) {
        market.now = run.chart->bars[static_cast<std::size_t>(b)].time;
        for (int k = 1; k <= std::max(ticks, 1) && more(); ++k) {
            market.tickFraction = ticks > 0 ? static_cast<double>(k) / ticks : 1.0;
            Deliver(*program);
        }
        reloadsAfter(b - visible + 1);
    }
    if (o.stopAfter == 0) {
        market.tickFraction = 1.0;
        for (int t = 0; t < o.idleTimers; ++t) Timers(*program);  // no ticks: a weekend
        if (kind == ProgramKind::Indicator) {
            ++market.version;  // the final prices, should the last tick not have reached them
            CalculateIndicator(*program);
        }
    }
    if (kind == ProgramKind::Indicator && !o.out.empty()) WriteBuffers(*program, o.out);
    std::fprintf(stderr, "mql-terminal: %s ran on %s to the end: %d bars, %d %s calls\n", o.program.c_str(),
                 run.chart->name.c_str(), TheMarket().Visible(*run.chart),
                 kind == ProgramKind::Indicator ? st.calculateCalls : st.tickCalls,
                 kind == ProgramKind::Indicator ? "OnCalculate" : "OnTick");
    DeinitProgram(*program, REASON_REMOVE);
    ReportObjects(true);  // what the chart still shows once the program is gone
    ReportMisbehaviour();
    ReportTiming();
}

void* SimulateThread(void* arg) {
    Simulate(*static_cast<Run*>(arg));
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    InstallCrashReport();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--status") == 0) OpenStatusFile(argv[i + 1]);
    Run run;
    run.options = Parse(argc, argv);
    Market& market = TheMarket();
    LoadHistory(run.options.history, market.symbols, market.periodMinutes);
    for (const std::string& path : run.options.moreHistory) {
        std::vector<SymbolData> symbols;
        int minutes = 0;
        LoadHistory(path, symbols, minutes);
        if (minutes == market.periodMinutes || market.timeframes.count(minutes)) {
            Fail(2, path + ": a second history of the " + std::to_string(minutes) + "-minute timeframe");
        }
        market.timeframes[minutes] = std::move(symbols);
    }
    if (market.symbols.empty()) Fail(2, run.options.history + ": no symbols");
    if (run.options.periodMinutes != 0 && run.options.periodMinutes != market.periodMinutes) {
        Fail(2, "--period: the history holds " + std::to_string(market.periodMinutes) + "-minute bars only");
    }
    market.dllsAllowed = run.options.dllsAllowed;
    ConfigureFiles(run.options.files, run.options.diskSpace, run.options.locked);
    run.chart = &ChartSymbol(market, run.options.chart.empty() ? market.symbols.front().name : run.options.chart);
    run.chart->selected = true;
    for (const auto& [symbol, k] : run.options.updating) {
        SymbolData* s = market.Find(symbol);
        if (!s) Fail(2, "--updating " + symbol + ": no such symbol in the history");
        s->updatingLeft = k;
    }
    ApplyMisbehaviour(run.options, market, *run.chart);
    if (run.options.program.empty()) {
        const auto names = RegisteredPrograms();
        if (names.size() != 1) Fail(2, "--program NAME is required: this harness links several programs");
        run.options.program = names.front();
    }
    if (!ResolveImports(run.options.dlls)) Fail(5, "the program's imports could not be resolved");

    // The program runs in a thread of its own, with the stack the terminal
    // gives it: 1 MB for indicators, 8 MB for experts and scripts.
    const ProgramFactory factory = FindProgram(run.options.program);
    if (!factory) Fail(2, "no program named " + run.options.program + " is linked into this harness");
    ProgramInfo probe;
    factory()->MqlDescribe(probe);
    const std::size_t stack = probe.kind == ProgramKind::Indicator ? (1u << 20) : (8u << 20);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stack);
    pthread_t thread;
    if (pthread_create(&thread, &attr, SimulateThread, &run) != 0) Fail(2, "cannot start the program thread");
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    CloseAllFiles();
    std::fflush(stdout);
    WriteStatus(run.status);
    return run.status;
}
