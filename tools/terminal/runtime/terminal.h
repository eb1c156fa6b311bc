// The simulated terminal: the symbols of a history folder, the clock of the
// chart, the loaded programs and the events they get.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mql_builtins.h"

namespace mql {

// Market events in a span: event 1 is the first load. `to` 0 with
// `open` set: from `from` to the end of the run.
struct EventSpan {
    int from = 0, to = 0;
    bool open = false;
    bool Covers(int event) const { return from > 0 && event >= from && (open || event <= (to ? to : from)); }
};

struct SymbolData {
    std::string name;
    std::vector<MqlRates> all;   // every bar of the file, final values, oldest first
    std::vector<MqlRates> bars;  // the bars the server has sent so far (all of them unless some arrive late)
    int digits = 5;
    double point = 0.00001;
    int updatingLeft = 0;  // requests still answered with "history being updated"
    bool selected = false;
    int periodMinutes = 0;  // the timeframe of these bars
    // What the server does to this symbol (the harness's options):
    int lag = 0;        // its newest bar is this many bars behind the chart's
    EventSpan stall;    // no new bars during these events
    struct HistoryError {
        EventSpan span;
        int code;
    };
    std::vector<HistoryError> historyErrors;  // every request fails with the code during the span
    std::vector<EventSpan> unsynchronised;    // not synchronised with the server during the span
    struct LateBars {
        int first, count, event;  // bars [first, first+count) of `all` arrive at `event`
    };
    std::vector<LateBars> late;  // a gap filled later, deeper history
    // How often the program met the misbehaviour, for the run's last lines.
    mutable int failedRequests = 0, unsynchronisedAnswers = 0;
};

// The market as the chart sees it at one moment: every symbol shows its bars
// up to the chart's newest bar time; the bars opened at that time are still
// forming (their close moves from the open to the final close tick by tick).
struct Market {
    std::vector<SymbolData> symbols;
    int periodMinutes = 1440;  // the chart's timeframe, that of `symbols`
    // The folder's other timeframes, by minutes (timeframes.cpp): each shows
    // its bars opened up to `now`, so each gets its own new bars.
    std::map<int, std::vector<SymbolData>> timeframes;
    datetime now = 0;          // open time of the chart's newest bar
    double tickFraction = 1.0;
    long long version = 0;        // changes with every event that changes prices
    long long reloadVersion = 0;  // changes with every history reload
    bool dllsAllowed = true;
    // The market events so far and the market at each (index 0 unused), so
    // that MQL5 iCustom indicators can be calculated some events behind.
    int event = 0;
    struct Moment {
        datetime now;
        double tickFraction;
        long long version;
    };
    std::vector<Moment> moments{Moment{}};
    int customLag = 0;          // MQL5 iCustom indicators: events behind the caller
    bool customTimers = false;  // iCustom indicators get timer events too
    bool garbage = false;       // new buffer elements hold garbage, not the empty value
    long long garbageElements = 0;
    int earlyReads = 0;  // MQL5 iCustom reads before the indicator had calculated
    // The chart's objects: a program's objects stay on the chart after it
    // is removed unless it deletes them.
    std::map<std::string, ChartObject> objects;
    std::vector<std::string> deletedObjects;  // since the last report

    SymbolData* Find(const std::string& name);
    // The symbol's bars of a timeframe; null when the folder lacks them.
    SymbolData* FindAt(const std::string& name, int minutes);
    // The same, or an empty series of that timeframe (for an indicator
    // created on a timeframe the folder lacks); null for an unknown symbol.
    const SymbolData* SeriesOf(const std::string& name, int minutes);
    // Bars of `s` on show now: up to the chart's newest bar time, less the
    // symbol's lag, frozen while it stalls.
    int Visible(const SymbolData& s) const;
    bool Synchronised(const SymbolData& s) const;
    // The bars the server has sent by this event: `all` less the late ones.
    void Arrive();
    MqlRates Bar(const SymbolData& s, int physical) const;
};
Market& TheMarket();

// The timeframe constant of this language for a number of minutes, and back.
int PeriodConstant(int minutes);
int PeriodMinutes(int constant);

// Creates a program by registered name, bound to a chart of `symbol`.
std::unique_ptr<ProgramBase> LoadProgram(const std::string& name, const SymbolData& symbol);
// OnInit (inputs set before). False when it failed: the program is dead.
bool InitProgram(ProgramBase& program);
void DeinitProgram(ProgramBase& program, int reason);
// Runs OnCalculate on the current market when prices changed since its last
// run; prev_calculated is 0 after a reload.
void CalculateIndicator(ProgramBase& program);
// The next market event: counted, remembered, late bars arrived. Then, in
// MQL5, the iCustom indicators of `root` are calculated by the terminal in
// their own order (the most recently created first), on the market of
// customLag events before, never inside the caller's CopyBuffer; MQL4
// calculates them in the caller's thread when it reads them.
void BeginEvent(ProgramBase& root);
// The programs that get timer events: the chart's program, and its iCustom
// indicators with customTimers.
std::vector<ProgramBase*> TimerPrograms(ProgramBase& root);
void RunTimer(ProgramBase& program);
// Calculates an indicator again when its handler asked for a chart refresh.
void Refresh(ProgramBase& program);
void RunTick(ProgramBase& program);
void RunStart(ProgramBase& program);
// Runs a handler as `program`'s: sets the current program for the built-ins.
class ProgramScope {
public:
    explicit ProgramScope(ProgramBase& program);
    ~ProgramScope();
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

private:
    ProgramBase* previous_;
};

// Writes one "Object: NAME STATE property=value ..." line for each object
// created, changed or deleted since the last call (the state a chart shows
// once the handler returned); with `left`, one "left" line for every object
// still on the chart.
void ReportObjects(bool left = false);

// The longest handler of the run so far, for the summary.
struct HandlerTiming {
    double seconds = -1.0, secondsInDlls = 0.0;
    std::string handler, program;
    datetime bar = 0;  // the chart's newest bar then
};
const HandlerTiming& LongestHandler();

// The labels of an indicator's buffers, for the output.
std::vector<std::string> BufferLabels(const ProgramBase& program);

// Every program instance alive, for timers.
std::vector<ProgramBase*> LoadedPrograms(ProgramBase& root);

// The terminal's files folder (files.cpp): `folder`, with `diskSpace` bytes
// free (-1: no limit) and files another program holds open (`locked`, names
// relative to the folder).
void ConfigureFiles(const std::string& folder, long long diskSpace, const std::vector<std::string>& locked);
// Closes what the program left open, as the terminal does when it ends.
void CloseAllFiles();

// Resolves every registered import; false (with a message on stderr) when a
// module or a function is missing.
struct DllMapping {
    std::string module;  // as #import names it, e.g. Kestrova.dll
    std::string path;
};
bool ResolveImports(const std::vector<DllMapping>& mappings);

}  // namespace mql
