#include "terminal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "mql_imports.h"
#include "platform.h"

namespace mql {

namespace {

thread_local ProgramBase* gCurrent = nullptr;

std::map<std::string, ProgramFactory>& Registry() {
    static std::map<std::string, ProgramFactory> registry;
    return registry;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

ProgramState& State() { return Current().mqlState_; }

bool IsIndicator() { return State().info.kind == ProgramKind::Indicator; }

// Errors of history requests in this language.
#if MQL_VERSION == 4
constexpr int kUpdating = 4066, kNoHistory = 4073, kUnknownSymbol = 4106;
#else
constexpr int kUpdating = 4401, kNoHistory = 4401, kUnknownSymbol = 4301;
#endif

// The symbol a request names (NULL or "" is the chart's), counted as one
// request for the "being updated" simulation. Null when it fails; the error
// is set.
const SymbolData* Request(const string& symbol, Timeframe timeframe) {
    Market& market = TheMarket();
    SymbolData* s = symbol.str().empty() ? market.Find(State().symbol->name) : market.Find(symbol.str());
    if (!s) {
        SetLastError(kUnknownSymbol);
        return nullptr;
    }
    for (const auto& e : s->historyErrors) {
        if (e.span.Covers(market.event)) {
            SetLastError(e.code);
            ++s->failedRequests;
            return nullptr;
        }
    }
    if (s->updatingLeft > 0) {
        --s->updatingLeft;
        SetLastError(kUpdating);
        return nullptr;
    }
    const int tf = timeframe.value == 0 ? State().period : timeframe.value;
    if (PeriodMinutes(tf) != market.periodMinutes) {
        s = market.FindAt(s->name, PeriodMinutes(tf));
        if (!s) SetLastError(kNoHistory);  // the folder holds no bars of that timeframe
    }
    return s;
}

// Bar at `shift` back from the newest (series order); -1 when out of range.
int PhysicalOfShift(const SymbolData& s, int shift) {
    const int n = TheMarket().Visible(s);
    return shift < 0 || shift >= n ? -1 : n - 1 - shift;
}

// Terminal-owned arrays holding the first n bars of a symbol, oldest first
// in memory, indexed as `series` says. Bars before `from` are kept: closed
// bars never change, only the newest one may still be forming.
struct RatesArrays {
    Array<datetime>& time;
    Array<double>&open, &high, &low, &close;
    Array<long_t>& tickVolume;
    Array<long_t>* volume;
    Array<int>* spread;
};
void FillRates(const SymbolData& s, int n, int from, bool series, const RatesArrays& a) {
    const Market& market = TheMarket();
    auto prepare = [n, series](auto& array) {
        if (!array.TerminalOwned()) array.MakeTerminalOwned(true);
        array.TerminalResize(n, {});
        array.SetSeries(series);
    };
    prepare(a.time), prepare(a.open), prepare(a.high), prepare(a.low), prepare(a.close), prepare(a.tickVolume);
    if (a.volume) prepare(*a.volume);
    if (a.spread) prepare(*a.spread);
    for (int i = std::max(from, 0); i < n; ++i) {
        const MqlRates r = market.Bar(s, i);
        a.time.AtPhysical(i) = r.time;
        a.open.AtPhysical(i) = r.open;
        a.high.AtPhysical(i) = r.high;
        a.low.AtPhysical(i) = r.low;
        a.close.AtPhysical(i) = r.close;
        a.tickVolume.AtPhysical(i) = r.tick_volume;
        if (a.volume) a.volume->AtPhysical(i) = r.real_volume;
        if (a.spread) a.spread->AtPhysical(i) = r.spread;
    }
}

// What an element the terminal did not write may hold: finite values of
// any size and sign, never the empty value, the same on every run.
double Garbage() {
    static unsigned long long state = 0x9E3779B97F4A7C15ull;
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    return (unit - 0.5) * 2.0e6;
}

void RefreshProgram(ProgramBase& p) {
    // Only what changed since the program's last handler is copied again.
    if (p.mqlState_.refreshedVersion == TheMarket().version) return;
    p.mqlState_.refreshedVersion = TheMarket().version;
    p._Symbol = string(p.mqlState_.symbol->name);
    p._Period = p.mqlState_.period;
    p._Digits = p.mqlState_.symbol->digits;
    p._Point = p.mqlState_.symbol->point;
#if MQL_VERSION == 4
    const SymbolData& s = *p.mqlState_.symbol;
    const int n = TheMarket().Visible(s);
    const int from = p.mqlState_.predefinedReload == TheMarket().reloadVersion ? p.mqlState_.predefinedBars - 1 : 0;
    auto& series = p.mqlSeries_;
    FillRates(s, n, from, true,
              {series.time, series.open, series.high, series.low, series.close, series.volume, nullptr, nullptr});
    p.mqlState_.predefinedBars = n;
    p.mqlState_.predefinedReload = TheMarket().reloadVersion;
    p.Bid = n > 0 ? TheMarket().Bar(s, n - 1).close : 0.0;
    p.Ask = p.Bid;
#endif
}

HandlerTiming gLongest;

// Runs a handler, timed; a critical error stops the program and the run.
template <class F>
void Guarded(ProgramBase& p, const char* handler, F&& f) {
    ProgramScope scope(p);
    RefreshProgram(p);
    try {
        const auto start = std::chrono::steady_clock::now();
        const double inDlls = SecondsInDlls();
        f();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > gLongest.seconds)
            gLongest = {seconds, SecondsInDlls() - inDlls, handler, p.mqlState_.info.name, TheMarket().now};
        ReportObjects();
    } catch (const CriticalError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "mql-terminal: %s stopped in %s: critical error %d: %s\n", p.mqlState_.info.name.c_str(),
                     handler, e.Code(), e.what());
        ExitHarness(6);
    }
}

}  // namespace

[[noreturn]] void Critical(int code, const std::string& what) { throw CriticalError(code, what); }

const HandlerTiming& LongestHandler() { return gLongest; }

ProgramBase& Current() {
    if (!gCurrent) Critical(4001, "a built-in was called outside a program");
    return *gCurrent;
}

ProgramScope::ProgramScope(ProgramBase& program) : previous_(gCurrent) { gCurrent = &program; }
ProgramScope::~ProgramScope() { gCurrent = previous_; }

ProgramBase::ProgramBase() = default;
ProgramBase::~ProgramBase() = default;

Registration::Registration(const char* name, ProgramFactory factory) { Registry()[name] = factory; }

ProgramFactory FindProgram(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<std::string> RegisteredPrograms() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Registry()) names.push_back(name);
    return names;
}

Market& TheMarket() {
    static Market market;
    return market;
}

SymbolData* Market::Find(const std::string& name) {
    for (auto& s : symbols)
        if (s.name == name) return &s;
    return nullptr;
}

int Market::Visible(const SymbolData& s) const {
    long_t limit = now;
    if (s.stall.Covers(event)) {
        // What it showed at the event before the stall (at least the first load's bars).
        const int before = std::max(1, std::min(s.stall.from - 1, static_cast<int>(moments.size()) - 1));
        limit = std::min<long_t>(limit, moments[static_cast<std::size_t>(before)].now);
    }
    const auto end = std::upper_bound(s.bars.begin(), s.bars.end(), limit,
                                      [](long_t t, const MqlRates& r) { return t < static_cast<long_t>(r.time); });
    return std::max(0, static_cast<int>(end - s.bars.begin()) - s.lag);
}

void Market::Arrive() {
    for (SymbolData& s : symbols) {
        if (s.late.empty()) continue;
        s.bars.clear();
        for (int i = 0; i < static_cast<int>(s.all.size()); ++i) {
            bool waiting = false;
            for (const auto& l : s.late) waiting = waiting || (i >= l.first && i < l.first + l.count && event < l.event);
            if (!waiting) s.bars.push_back(s.all[static_cast<std::size_t>(i)]);
        }
    }
}

bool Market::Synchronised(const SymbolData& s) const {
    for (const EventSpan& span : s.unsynchronised) {
        if (span.Covers(event)) {
            ++s.unsynchronisedAnswers;
            return false;
        }
    }
    return true;
}

MqlRates Market::Bar(const SymbolData& s, int physical) const {
    MqlRates r = s.bars[static_cast<std::size_t>(physical)];
    if (r.time == now && tickFraction < 1.0) {
        r.close = r.open + (r.close - r.open) * tickFraction;
        r.high = std::max(r.open, r.close);
        r.low = std::min(r.open, r.close);
    }
    return r;
}

int PeriodConstant(int minutes) {
#if MQL_VERSION == 4
    return minutes;
#else
    switch (minutes) {
    case 60: return PERIOD_H1;
    case 120: return PERIOD_H2;
    case 180: return PERIOD_H3;
    case 240: return PERIOD_H4;
    case 360: return PERIOD_H6;
    case 480: return PERIOD_H8;
    case 720: return PERIOD_H12;
    case 1440: return PERIOD_D1;
    case 10080: return PERIOD_W1;
    case 43200: return PERIOD_MN1;
    default: return minutes;
    }
#endif
}

int PeriodMinutes(int constant) {
    for (int m : {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60, 120, 180, 240, 360, 480, 720, 1440, 10080, 43200})
        if (PeriodConstant(m) == constant) return m;
    return -1;
}

std::unique_ptr<ProgramBase> LoadProgram(const std::string& name, const SymbolData& symbol) {
    ProgramFactory factory = FindProgram(name);
    if (!factory) return nullptr;
    std::unique_ptr<ProgramBase> p = factory();
    ProgramState& st = p->mqlState_;
    p->MqlDescribe(st.info);
    st.symbol = &symbol;
    st.period = PeriodConstant(symbol.periodMinutes != 0 ? symbol.periodMinutes : TheMarket().periodMinutes);
    st.digits = symbol.digits;
    auto it = st.info.properties.find("indicator_buffers");
    st.bufferCount = it == st.info.properties.end() ? 0 : std::atoi(it->second.c_str());
    const int plots = MQL_VERSION == 4 ? st.bufferCount
                                       : std::atoi(st.info.Has("indicator_plots")
                                                       ? st.info.properties["indicator_plots"].c_str() : "0");
    st.plots.resize(static_cast<std::size_t>(std::max(plots, 0)));
    for (std::size_t i = 0; i < st.plots.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        if (auto l = st.info.properties.find("indicator_label" + n); l != st.info.properties.end()) {
            st.plots[i].label = l->second;
            st.plots[i].labelled = true;
        }
    }
    return p;
}

bool InitProgram(ProgramBase& p) {
    ProgramState& st = p.mqlState_;
    int result = 0;
    p._LastError = 0;
    if (st.info.onInit) Guarded(p, "OnInit", [&] { result = st.info.onInit(); });
    st.initialised = true;
    // MQL4 honours the result only under #property strict.
    const bool honoured = MQL_VERSION == 5 || st.info.Has("strict");
    if (result != 0 && honoured) {
        st.dead = true;
        if (st.info.onDeinit) Guarded(p, "OnDeinit", [&] { st.info.onDeinit(REASON_INITFAILED); });
        return false;
    }
    return true;
}

void DeinitProgram(ProgramBase& p, int reason) {
    ProgramState& st = p.mqlState_;
    if (!st.dead && st.initialised) {
        st.initialised = false;
        p._UninitReason = reason;
        if (st.info.onDeinit) Guarded(p, "OnDeinit", [&] { st.info.onDeinit(reason); });
        st.timerMs = 0;
    }
    // The iCustom instances it did not release go with it.
    for (auto& c : st.customs)
        if (c.program) DeinitProgram(*c.program, reason);
}

void CalculateIndicator(ProgramBase& p) {
    ProgramState& st = p.mqlState_;
    const Market& market = TheMarket();
    if (st.dead || st.calculatedVersion == market.version) return;
    st.calculatedVersion = market.version;
    const int n = market.Visible(*st.symbol);
    const bool reload = st.reloadVersion != market.reloadVersion;
    st.reloadVersion = market.reloadVersion;
    if (reload) st.prevCalculated = 0;
    for (std::size_t b = 0; b < st.buffers.size(); ++b) {
        BufferSlot& slot = st.buffers[b];
        if (!slot.array) continue;
        // New bars are added at the end of memory, filled with the empty
        // value (or garbage, on request); a reload starts the buffers afresh.
        const bool afresh = reload || st.calculateCalls == 0;
        const int kept = afresh ? 0 : std::min(slot.array->Size(), n);
        if (afresh) slot.array->TerminalAssign(n, slot.empty);
        else slot.array->TerminalResize(n, slot.empty);
        if (market.garbage) {
            for (int i = kept; i < n; ++i) slot.array->AtPhysical(i) = Garbage();
            TheMarket().garbageElements += n - kept;
        }
    }
    // The language's default direction on every call.
    FillRates(*st.symbol, n, reload ? 0 : st.ratesBars - 1, MQL_VERSION == 4,
              {st.time, st.open, st.high, st.low, st.close, st.tickVolume, &st.volume, &st.spread});
    st.ratesBars = n;
    int result = 0;
    Guarded(p, "OnCalculate", [&] {
        if (st.info.onCalculate) {
            result = st.info.onCalculate(n, st.prevCalculated, st.time, st.open, st.high, st.low, st.close,
                                         st.tickVolume, st.volume, st.spread);
        } else if (st.info.onCalculateShort) {
            result = st.info.onCalculateShort(n, st.prevCalculated, 0, st.close);
        }
    });
    ++st.calculateCalls;
    st.prevCalculated = result;
    st.calculatedBars = result;
}

void RunTimer(ProgramBase& p) {
    ProgramState& st = p.mqlState_;
    if (st.dead || st.timerMs <= 0 || !st.info.onTimer) return;
    Guarded(p, "OnTimer", [&] { st.info.onTimer(); });
    Refresh(p);
}

void Refresh(ProgramBase& p) {
    ProgramState& st = p.mqlState_;
    if (!st.refreshRequested) return;
    st.refreshRequested = false;
    if (st.info.kind != ProgramKind::Indicator) return;
    st.calculatedVersion = -1;  // calculated again on the same prices
    CalculateIndicator(p);
}

void RunTick(ProgramBase& p) {
    ProgramState& st = p.mqlState_;
    if (st.dead || !st.info.onTick) return;
    Guarded(p, "OnTick", [&] { st.info.onTick(); });
    ++st.tickCalls;
}

void RunStart(ProgramBase& p) {
    ProgramState& st = p.mqlState_;
    if (st.info.onStart) Guarded(p, "OnStart", [&] { st.info.onStart(); });
}

void BeginEvent(ProgramBase& root) {
    Market& market = TheMarket();
    ++market.version;
    ++market.event;
    market.moments.push_back({market.now, market.tickFraction, market.version});
    market.Arrive();
#if MQL_VERSION == 5
    const int at = market.event - market.customLag;
    if (at < 1) return;
    std::vector<ProgramBase*> customs = LoadedPrograms(root);
    customs.erase(customs.begin());  // the chart's program runs after them
    const Market::Moment then = market.moments[static_cast<std::size_t>(at)], current = market.moments.back();
    for (auto it = customs.rbegin(); it != customs.rend(); ++it) {
        market.now = then.now, market.tickFraction = then.tickFraction, market.version = then.version;
        market.event = at;
        CalculateIndicator(**it);
    }
    market.now = current.now, market.tickFraction = current.tickFraction, market.version = current.version;
    market.event = static_cast<int>(market.moments.size()) - 1;
#else
    (void)root;
#endif
}

std::vector<ProgramBase*> TimerPrograms(ProgramBase& root) {
    if (TheMarket().customTimers) return LoadedPrograms(root);
    return {&root};
}

std::vector<ProgramBase*> LoadedPrograms(ProgramBase& root) {
    std::vector<ProgramBase*> all{&root};
    for (auto& c : root.mqlState_.customs) {
        if (!c.program) continue;
        auto more = LoadedPrograms(*c.program);
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

// ---- program state built-ins ----

void SetLastError(int code) {
    if (gCurrent) gCurrent->_LastError = code;
}

int GetLastError() {
    const int e = Current()._LastError;
#if MQL_VERSION == 4
    Current()._LastError = 0;  // MQL4 reading resets it
#endif
    return e;
}
void ResetLastError() { Current()._LastError = 0; }
void SetUserError(ushort code) { Current()._LastError = 65536 + code; }
bool IsStopped() { return Current()._StopFlag != 0; }
int UninitializeReason() { return Current()._UninitReason; }

int MQLInfoInteger(ENUM_MQL_INFO_INTEGER property) {
    const ProgramState& st = State();
    switch (property) {
    case MQL_DLLS_ALLOWED: return TheMarket().dllsAllowed ? 1 : 0;
    case MQL_PROGRAM_TYPE:
        return st.info.kind == ProgramKind::Indicator ? PROGRAM_INDICATOR
             : st.info.kind == ProgramKind::Script    ? PROGRAM_SCRIPT : PROGRAM_EXPERT;
    case MQL_CODEPAGE: return 65001;
    default: return 0;
    }
}
string MQLInfoString(ENUM_MQL_INFO_STRING property) {
    if (property == MQL_PROGRAM_NAME) return string(State().info.name);
    return string();
}
int TerminalInfoInteger(ENUM_TERMINAL_INFO_INTEGER property) {
    switch (property) {
    case TERMINAL_DLLS_ALLOWED: return TheMarket().dllsAllowed ? 1 : 0;
    case TERMINAL_X64: return sizeof(void*) == 8 ? 1 : 0;
    case TERMINAL_CONNECTED: return 1;
    case TERMINAL_MAXBARS: return 100000;
    case TERMINAL_BUILD: return MQL_VERSION == 4 ? 1400 : 4000;
    case TERMINAL_CPU_CORES: return 2;
    default: return 0;
    }
}
string TerminalInfoString(ENUM_TERMINAL_INFO_STRING property) {
    if (property == TERMINAL_LANGUAGE) return "English";
    if (property == TERMINAL_NAME) return "simulated terminal";
    return string();
}
#if MQL_VERSION == 4
bool IsDllsAllowed() { return TheMarket().dllsAllowed; }
bool IsLibrariesAllowed() { return true; }
bool IsTesting() { return false; }
bool IsConnected() { return true; }
bool IsTradeAllowed() { return false; }
bool RefreshRates() {
    RefreshProgram(Current());
    return false;
}
int IndicatorCounted() {
    const int prev = State().prevCalculated;
    return prev > 0 ? prev : 0;
}
#endif

void Sleep(int milliseconds) {
    if (IsIndicator()) {
        SetLastError(MQL_VERSION == 4 ? 4051 : 4014);  // not allowed in indicators
        return;
    }
    (void)milliseconds;  // simulated time does not pass
}
void ExpertRemove() { Current()._StopFlag = 1; }
void DebugBreak() {}

// ---- output ----
void EmitPrint(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// ---- chart and symbols ----
string Symbol() { return string(State().symbol->name); }
#if MQL_VERSION == 4
int Period() { return State().period; }
#else
ENUM_TIMEFRAMES Period() { return static_cast<ENUM_TIMEFRAMES>(State().period); }
#endif
int PeriodSeconds(Timeframe period) {
    const int minutes = PeriodMinutes(period.value == 0 ? State().period : period.value);
    return minutes < 0 ? 0 : minutes * 60;
}
datetime TimeCurrent() { return TheMarket().now; }
datetime TimeLocal() { return TheMarket().now; }
datetime TimeGMT() { return TheMarket().now; }
long_t ChartID() { return 1; }
bool ChartSetSymbolPeriod(long_t, const string& symbol, Timeframe period) {
    ProgramState& st = State();
    const bool same = (symbol.str().empty() || symbol.str() == st.symbol->name) &&
                      (period.value == 0 || period.value == st.period);
    if (!same) {
        SetLastError(MQL_VERSION == 4 ? 4051 : 4003);
        return false;
    }
    st.refreshRequested = true;
    return true;
}
#if MQL_VERSION == 4
namespace {
MqlDateTime Parts(datetime t) {
    MqlDateTime p{};
    TimeToStruct(t, p);
    return p;
}
}  // namespace
int TimeYear(datetime t) { return Parts(t).year; }
int TimeMonth(datetime t) { return Parts(t).mon; }
int TimeDay(datetime t) { return Parts(t).day; }
int TimeHour(datetime t) { return Parts(t).hour; }
int TimeMinute(datetime t) { return Parts(t).min; }
int TimeSeconds(datetime t) { return Parts(t).sec; }
int TimeDayOfWeek(datetime t) { return Parts(t).day_of_week; }
int TimeDayOfYear(datetime t) { return Parts(t).day_of_year; }
int Year() { return TimeYear(TimeCurrent()); }
int Month() { return TimeMonth(TimeCurrent()); }
int Day() { return TimeDay(TimeCurrent()); }
int Hour() { return TimeHour(TimeCurrent()); }
int Minute() { return TimeMinute(TimeCurrent()); }
int DayOfWeek() { return TimeDayOfWeek(TimeCurrent()); }
#endif
void ChartRedraw(long_t) {}
string ChartSymbol(long_t) { return Symbol(); }
int ChartWindowFind() { return State().info.Has("indicator_separate_window") ? 1 : 0; }
int WindowsTotal() { return 2; }

BarsValue::operator int() const { return TheMarket().Visible(*State().symbol); }
// Bars() and iBars() give 0 while the series is not synchronised with the
// server, as the references say.
int BarsValue::operator()(const string& symbol, int timeframe) const {
    const SymbolData* s = Request(symbol, timeframe);
    return s && TheMarket().Synchronised(*s) ? TheMarket().Visible(*s) : 0;
}
int BarsValue::operator()(const string& symbol, int timeframe, datetime start, datetime stop) const {
    const SymbolData* s = Request(symbol, timeframe);
    if (!s) return 0;
    const int n = TheMarket().Visible(*s);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const long_t t = s->bars[static_cast<std::size_t>(i)].time;
        if (t >= static_cast<long_t>(start) && t <= static_cast<long_t>(stop)) ++count;
    }
    return count;
}
DigitsValue::operator int() const { return State().symbol->digits; }
PointValue::operator double() const { return State().symbol->point; }

bool SymbolSelect(const string& name, bool select) {
    SymbolData* s = TheMarket().Find(name.str());
    if (!s) {
        SetLastError(kUnknownSymbol);
        return false;
    }
    s->selected = select;
    return true;
}
int SymbolsTotal(bool selected) {
    int n = 0;
    for (const auto& s : TheMarket().symbols) n += (!selected || s.selected) ? 1 : 0;
    return n;
}
string SymbolName(int pos, bool selected) {
    int n = 0;
    for (const auto& s : TheMarket().symbols) {
        if (selected && !s.selected) continue;
        if (n++ == pos) return string(s.name);
    }
    return string();
}
namespace {
SymbolData* SymbolOrChart(const string& name) {
    SymbolData* s = name.str().empty() ? TheMarket().Find(State().symbol->name) : TheMarket().Find(name.str());
    if (!s) SetLastError(kUnknownSymbol);
    return s;
}
double LastClose(const SymbolData& s) {
    const int n = TheMarket().Visible(s);
    return n > 0 ? TheMarket().Bar(s, n - 1).close : 0.0;
}
}  // namespace
long_t SymbolInfoInteger(const string& name, ENUM_SYMBOL_INFO_INTEGER property) {
    SymbolData* s = SymbolOrChart(name);
    if (!s) return 0;
    switch (property) {
    case SYMBOL_SELECT:
    case SYMBOL_VISIBLE: return s->selected ? 1 : 0;
    case SYMBOL_DIGITS: return s->digits;
    case SYMBOL_SPREAD: return 0;
    case SYMBOL_TIME: return TheMarket().now;
    case SYMBOL_FILLING_MODE: return 1;  // fill or kill
    }
    return 0;
}
double SymbolInfoDouble(const string& name, ENUM_SYMBOL_INFO_DOUBLE property) {
    SymbolData* s = SymbolOrChart(name);
    if (!s) return 0.0;
    switch (property) {
    case SYMBOL_BID:
    case SYMBOL_ASK:
    case SYMBOL_LAST: return LastClose(*s);
    case SYMBOL_POINT: return s->point;
    }
    return 0.0;
}
string SymbolInfoString(const string& name, ENUM_SYMBOL_INFO_STRING property) {
    SymbolData* s = SymbolOrChart(name);
    if (!s) return string();
    if (property == SYMBOL_DESCRIPTION || property == SYMBOL_PATH) return string(s->name);
    return string();
}
#if MQL_VERSION == 4
double MarketInfo(const string& symbol, int type) {
    SymbolData* s = SymbolOrChart(symbol);
    if (!s) return 0.0;
    switch (type) {
    case MODE_BID:
    case MODE_ASK: return LastClose(*s);
    case MODE_POINT: return s->point;
    case MODE_DIGITS: return s->digits;
    case MODE_SPREAD: return 0.0;
    case MODE_TIME: return static_cast<double>(static_cast<long_t>(TheMarket().now));
    default: return 0.0;
    }
}
#endif

// ---- timeseries ----
int iBars(const string& symbol, Timeframe timeframe) {
    const SymbolData* s = Request(symbol, timeframe);
    return s && TheMarket().Synchronised(*s) ? TheMarket().Visible(*s) : 0;
}

namespace {
// The value of bar `shift` of a symbol; 0 on error.
template <class F>
auto BarValue(const string& symbol, Timeframe timeframe, int shift, F field) -> decltype(field(MqlRates{})) {
    const SymbolData* s = Request(symbol, timeframe);
    if (!s) return {};
    const int p = PhysicalOfShift(*s, shift);
    if (p < 0) {
        SetLastError(MQL_VERSION == 4 ? 4051 : 4003);
        return {};
    }
    return field(TheMarket().Bar(*s, p));
}
}  // namespace

datetime iTime(const string& symbol, Timeframe tf, int shift) {
    return BarValue(symbol, tf, shift, [](const MqlRates& r) { return r.time; });
}
double iOpen(const string& symbol, Timeframe tf, int shift) {
    return BarValue(symbol, tf, shift, [](const MqlRates& r) { return r.open; });
}
double iHigh(const string& symbol, Timeframe tf, int shift) {
    return BarValue(symbol, tf, shift, [](const MqlRates& r) { return r.high; });
}
double iLow(const string& symbol, Timeframe tf, int shift) {
    return BarValue(symbol, tf, shift, [](const MqlRates& r) { return r.low; });
}
double iClose(const string& symbol, Timeframe tf, int shift) {
    return BarValue(symbol, tf, shift, [](const MqlRates& r) { return r.close; });
}
long_t iVolume(const string& symbol, Timeframe tf, int shift) {
    return BarValue(symbol, tf, shift, [](const MqlRates& r) { return r.tick_volume; });
}
long_t iTickVolume(const string& symbol, Timeframe tf, int shift) { return iVolume(symbol, tf, shift); }

int iBarShift(const string& symbol, Timeframe timeframe, datetime time, bool exact) {
    const SymbolData* s = Request(symbol, timeframe);
    if (!s) return -1;
    const int n = TheMarket().Visible(*s);
    const long_t t = time;
    const long_t length = static_cast<long_t>(s->periodMinutes != 0 ? s->periodMinutes : TheMarket().periodMinutes) * 60;
    // The newest bar opened at or before t.
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (static_cast<long_t>(s->bars[static_cast<std::size_t>(mid)].time) <= t) lo = mid + 1;
        else hi = mid;
    }
    const int p = lo - 1;
    if (p < 0) return -1;  // earlier than the first bar
    const long_t open = s->bars[static_cast<std::size_t>(p)].time;
    const bool covers = t < open + length;
    if (exact && !covers) return -1;
    return n - 1 - p;
}

namespace {
int Extreme(const string& symbol, Timeframe tf, int type, int count, int start, bool highest) {
    const SymbolData* s = Request(symbol, tf);
    if (!s) return -1;
    const int n = TheMarket().Visible(*s);
    if (count <= 0 || start + count > n) count = n - start;
    int best = -1;
    double bestValue = 0.0;
    for (int shift = start; shift < start + count; ++shift) {
        const MqlRates r = TheMarket().Bar(*s, n - 1 - shift);
        const double v = type == MODE_OPEN ? r.open : type == MODE_LOW ? r.low : type == MODE_HIGH ? r.high
                       : type == MODE_CLOSE ? r.close : type == MODE_VOLUME ? static_cast<double>(r.tick_volume)
                                                       : static_cast<double>(static_cast<long_t>(r.time));
        if (best < 0 || (highest ? v > bestValue : v < bestValue)) {
            best = shift;
            bestValue = v;
        }
    }
    return best;
}
}  // namespace
int iHighest(const string& symbol, Timeframe tf, int type, int count, int start) {
    return Extreme(symbol, tf, type, count, start, true);
}
int iLowest(const string& symbol, Timeframe tf, int type, int count, int start) {
    return Extreme(symbol, tf, type, count, start, false);
}

bool SeriesInfoInteger(const string& symbol, Timeframe tf, ENUM_SERIES_INFO_INTEGER property, long_t& value) {
    const SymbolData* s = Request(symbol, tf);
    value = 0;
    if (!s) return false;
    const int n = TheMarket().Visible(*s);
    switch (property) {
    case SERIES_BARS_COUNT: value = n; return true;
    case SERIES_FIRSTDATE:
    case SERIES_SERVER_FIRSTDATE: value = n > 0 ? static_cast<long_t>(s->bars.front().time) : 0; return true;
    case SERIES_LASTBAR_DATE: value = n > 0 ? static_cast<long_t>(s->bars[static_cast<std::size_t>(n - 1)].time) : 0; return true;
#if MQL_VERSION == 5
    case SERIES_TERMINAL_FIRSTDATE: value = n > 0 ? static_cast<long_t>(s->bars.front().time) : 0; return true;
    case SERIES_SYNCHRONIZED: value = TheMarket().Synchronised(*s) ? 1 : 0; return true;
#endif
    }
    return false;
}
long_t SeriesInfoInteger(const string& symbol, Timeframe tf, ENUM_SERIES_INFO_INTEGER property) {
    long_t value = 0;
    SeriesInfoInteger(symbol, tf, property, value);
    return value;
}

namespace {
// The bars of a range among n bars (oldest first, timeOf(i) their open
// times): first and count, or false.
template <class TimeOf>
bool SelectAmong(int n, TimeOf timeOf, const CopyRange& range, int& first, int& count) {
    switch (range.kind) {
    case CopyRange::FromPosition: {
        const long long start = range.a, wanted = range.b;
        if (start < 0 || wanted <= 0 || start >= n) return false;
        const long long c = std::min<long long>(wanted, n - start);
        first = static_cast<int>(n - start - c);
        count = static_cast<int>(c);
        return true;
    }
    case CopyRange::FromTime: {
        int last = -1;  // newest bar with open time <= start time
        for (int i = 0; i < n; ++i)
            if (timeOf(i) <= range.a) last = i;
        if (last < 0 || range.b <= 0) return false;
        const long long c = std::min<long long>(range.b, last + 1);
        first = static_cast<int>(last + 1 - c);
        count = static_cast<int>(c);
        return true;
    }
    case CopyRange::BetweenTimes: {
        const long long from = std::min(range.a, range.b), to = std::max(range.a, range.b);
        int lo = -1, hi = -1;
        for (int i = 0; i < n; ++i) {
            if (timeOf(i) >= from && timeOf(i) <= to) {
                if (lo < 0) lo = i;
                hi = i;
            }
        }
        if (lo < 0) return false;
        first = lo;
        count = hi - lo + 1;
        return true;
    }
    }
    return false;
}
}  // namespace

bool SelectBars(const string& symbol, Timeframe timeframe, const CopyRange& range, int& first, int& count) {
    const SymbolData* s = Request(symbol, timeframe);
    if (!s) return false;
    auto timeOf = [s](int i) { return static_cast<long_t>(s->bars[static_cast<std::size_t>(i)].time); };
    if (SelectAmong(TheMarket().Visible(*s), timeOf, range, first, count)) return true;
    SetLastError(MQL_VERSION == 4 ? 4051 : 4003);
    return false;
}

MqlRates BarOf(const string& symbol, Timeframe timeframe, int bar) {
    const std::string& name = symbol.str().empty() ? State().symbol->name : symbol.str();
    const int tf = timeframe.value == 0 ? State().period : timeframe.value;
    return TheMarket().Bar(*TheMarket().SeriesOf(name, PeriodMinutes(tf)), bar);
}

#if MQL_VERSION == 4
int ArrayCopyRates(Array<MqlRates>& dst, const string& symbol, int timeframe) {
    int first = 0, count = 0;
    const SymbolData* s = Request(symbol, timeframe);
    if (!s) return -1;
    const int n = TheMarket().Visible(*s);
    if (n == 0) return -1;
    (void)first;
    count = n;
    dst.Resize(count, 0);
    for (int i = 0; i < count; ++i) dst.AtPhysical(i) = TheMarket().Bar(*s, i);
    dst.SetSeries(true);
    return count;
}
#endif

// ---- indicator buffers and plots ----
namespace {
#if MQL_VERSION == 4
BufferSlot* Buffer(int index) {
    ProgramState& st = State();
    if (index < 0 || index >= static_cast<int>(st.buffers.size())) {
        SetLastError(MQL_VERSION == 4 ? 4051 : 4602);
        return nullptr;
    }
    return &st.buffers[static_cast<std::size_t>(index)];
}
#endif
PlotSlot* Plot(int index) {
    ProgramState& st = State();
    if (index < 0) return nullptr;
    if (index >= static_cast<int>(st.plots.size())) {
        if (MQL_VERSION == 5) {
            SetLastError(4603);
            return nullptr;
        }
        st.plots.resize(static_cast<std::size_t>(index) + 1);
    }
    return &st.plots[static_cast<std::size_t>(index)];
}
}  // namespace

bool SetIndexBuffer(int index, Array<double>& buffer, ENUM_INDEXBUFFER_TYPE data_type) {
    ProgramState& st = State();
    if (!IsIndicator()) {
        SetLastError(MQL_VERSION == 4 ? 4051 : 4014);
        return false;
    }
    const int limit = std::max(st.bufferCount, 0);
    if (index < 0 || index >= limit) {
        SetLastError(MQL_VERSION == 4 ? 4051 : 4602);
        return false;
    }
    if (st.buffers.size() < static_cast<std::size_t>(limit)) st.buffers.resize(static_cast<std::size_t>(limit));
    BufferSlot& slot = st.buffers[static_cast<std::size_t>(index)];
    slot.array = &buffer;
    slot.type = data_type;
    slot.empty = EMPTY_VALUE;
    buffer.MakeTerminalOwned(false);
    // After binding the buffer is indexed as MQL4 buffers are (series) or as
    // MQL5 ones are (oldest first), until ArraySetAsSeries changes it.
    buffer.SetSeries(MQL_VERSION == 4);
    return true;
}

bool IndicatorSetInteger(ENUM_CUSTOMIND_PROPERTY_INTEGER property, int value) {
    if (property == INDICATOR_DIGITS) State().digits = value;
    return true;
}
bool IndicatorSetInteger(ENUM_CUSTOMIND_PROPERTY_INTEGER, int, int) { return true; }
bool IndicatorSetDouble(ENUM_CUSTOMIND_PROPERTY_DOUBLE, double) { return true; }
bool IndicatorSetDouble(ENUM_CUSTOMIND_PROPERTY_DOUBLE, int, double) { return true; }
bool IndicatorSetString(ENUM_CUSTOMIND_PROPERTY_STRING property, const string& value) {
    if (property == INDICATOR_SHORTNAME) State().shortName = value.str();
    return true;
}
bool IndicatorSetString(ENUM_CUSTOMIND_PROPERTY_STRING, int, const string&) { return true; }

#if MQL_VERSION == 4
bool IndicatorBuffers(int count) {
    if (count < State().bufferCount || count > 512) return false;
    State().bufferCount = count;
    return true;
}
void SetIndexStyle(int index, int type, int, int, color) {
    if (PlotSlot* p = Plot(index)) p->drawType = type;
}
void SetIndexLabel(int index, const string& text) {
    if (BufferSlot* b = Buffer(index)) {
        b->label = text.str();
        b->labelled = true;
    }
}
void SetIndexEmptyValue(int index, double value) {
    if (BufferSlot* b = Buffer(index)) b->empty = value;
}
void SetIndexDrawBegin(int index, int begin) {
    if (PlotSlot* p = Plot(index)) p->drawBegin = begin;
}
void SetIndexArrow(int, int) {}
void SetIndexShift(int, int) {}
void IndicatorShortName(const string& name) { State().shortName = name.str(); }
void IndicatorDigits(int digits) { State().digits = digits; }
void SetLevelValue(int, double) {}
void SetLevelStyle(int, int, color) {}
#else
bool PlotIndexSetInteger(int plot_index, ENUM_PLOT_PROPERTY_INTEGER property, int value) {
    PlotSlot* p = Plot(plot_index);
    if (!p) return false;
    if (property == PLOT_DRAW_TYPE) p->drawType = value;
    if (property == PLOT_DRAW_BEGIN) p->drawBegin = value;
    return true;
}
bool PlotIndexSetInteger(int plot_index, ENUM_PLOT_PROPERTY_INTEGER, int, int) { return Plot(plot_index) != nullptr; }
bool PlotIndexSetDouble(int plot_index, ENUM_PLOT_PROPERTY_DOUBLE property, double value) {
    PlotSlot* p = Plot(plot_index);
    if (!p) return false;
    if (property == PLOT_EMPTY_VALUE) {
        p->empty = value;
        p->emptySet = true;
    }
    return true;
}
bool PlotIndexSetString(int plot_index, ENUM_PLOT_PROPERTY_STRING property, const string& value) {
    PlotSlot* p = Plot(plot_index);
    if (!p) return false;
    if (property == PLOT_LABEL) {
        p->label = value.str();
        p->labelled = true;
    }
    return true;
}
int PlotIndexGetInteger(int plot_index, ENUM_PLOT_PROPERTY_INTEGER property, int) {
    PlotSlot* p = Plot(plot_index);
    if (!p) return 0;
    if (property == PLOT_DRAW_TYPE) return p->drawType;
    if (property == PLOT_DRAW_BEGIN) return p->drawBegin;
    return 0;
}
#endif

namespace {
#if MQL_VERSION == 5
// Data buffers a plot of this drawing type takes (its colour buffer apart).
int DataBuffersOf(int drawType) {
    switch (drawType) {
    case DRAW_HISTOGRAM2: case DRAW_ZIGZAG: case DRAW_FILLING: case DRAW_COLOR_HISTOGRAM2: case DRAW_COLOR_ZIGZAG:
        return 2;
    case DRAW_BARS: case DRAW_CANDLES: case DRAW_COLOR_BARS: case DRAW_COLOR_CANDLES: return 4;
    default: return 1;
    }
}
bool HasColourBuffer(int drawType) { return drawType >= DRAW_COLOR_LINE && drawType != DRAW_FILLING; }
int DrawTypeOfPlot(const ProgramState& st, std::size_t plot) {
    if (st.plots[plot].drawType >= 0) return st.plots[plot].drawType;
    auto it = st.info.properties.find("indicator_type" + std::to_string(plot + 1));
    if (it == st.info.properties.end()) return DRAW_LINE;
    static const std::map<std::string, int> names = {
        {"DRAW_NONE", DRAW_NONE}, {"DRAW_LINE", DRAW_LINE}, {"DRAW_SECTION", DRAW_SECTION},
        {"DRAW_HISTOGRAM", DRAW_HISTOGRAM}, {"DRAW_HISTOGRAM2", DRAW_HISTOGRAM2}, {"DRAW_ARROW", DRAW_ARROW},
        {"DRAW_ZIGZAG", DRAW_ZIGZAG}, {"DRAW_FILLING", DRAW_FILLING}, {"DRAW_BARS", DRAW_BARS},
        {"DRAW_CANDLES", DRAW_CANDLES}, {"DRAW_COLOR_LINE", DRAW_COLOR_LINE},
        {"DRAW_COLOR_SECTION", DRAW_COLOR_SECTION}, {"DRAW_COLOR_HISTOGRAM", DRAW_COLOR_HISTOGRAM},
        {"DRAW_COLOR_HISTOGRAM2", DRAW_COLOR_HISTOGRAM2}, {"DRAW_COLOR_ARROW", DRAW_COLOR_ARROW},
        {"DRAW_COLOR_ZIGZAG", DRAW_COLOR_ZIGZAG}, {"DRAW_COLOR_BARS", DRAW_COLOR_BARS},
        {"DRAW_COLOR_CANDLES", DRAW_COLOR_CANDLES}};
    auto n = names.find(it->second);
    return n == names.end() ? DRAW_LINE : n->second;
}
#endif

#if MQL_VERSION == 5
std::vector<std::string> SplitLabel(const std::string& label) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = label.find(';', start);
        parts.push_back(label.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return parts;
}
#endif
}  // namespace

std::vector<std::string> BufferLabels(const ProgramBase& p) {
    const ProgramState& st = p.mqlState_;
    std::vector<std::string> labels(st.buffers.size());
    for (std::size_t b = 0; b < labels.size(); ++b) labels[b] = "buffer " + std::to_string(b);
#if MQL_VERSION == 4
    for (std::size_t b = 0; b < labels.size(); ++b)
        if (st.buffers[b].labelled) labels[b] = st.buffers[b].label;
#else
    std::size_t buffer = 0;
    for (std::size_t plot = 0; plot < st.plots.size() && buffer < labels.size(); ++plot) {
        const int type = DrawTypeOfPlot(st, plot);
        const int data = DataBuffersOf(type);
        const std::vector<std::string> names = SplitLabel(st.plots[plot].labelled ? st.plots[plot].label
                                                                                   : "plot " + std::to_string(plot));
        for (int d = 0; d < data && buffer < labels.size(); ++d, ++buffer)
            labels[buffer] = names[std::min<std::size_t>(static_cast<std::size_t>(d), names.size() - 1)];
        if (HasColourBuffer(type) && buffer < labels.size()) labels[buffer] = names[0] + " colour", ++buffer;
    }
#endif
    return labels;
}

// ---- iCustom ----
namespace {
std::string InstanceKey(const string& symbol, int timeframe, const std::string& name,
                        const std::vector<InputValue>& inputs) {
    std::string key = name + "|" + symbol.str() + "|" + std::to_string(timeframe);
    for (const auto& v : inputs) key += "|" + InputAsText(v);
    return key;
}

// The indicator a name refers to: the file name without folders and extension.
std::string ProgramNameOf(const std::string& name) {
    std::string n = name;
    const std::size_t slash = n.find_last_of("\\/");
    if (slash != std::string::npos) n = n.substr(slash + 1);
    for (const char* ext : {".ex4", ".ex5", ".mq4", ".mq5"}) {
        const std::string e = ext;
        if (n.size() > e.size() && Upper(n.substr(n.size() - e.size())) == Upper(e)) n.resize(n.size() - e.size());
    }
    return n;
}

// The instance for these arguments, created and initialised on first use;
// -1 with the error set when it cannot be.
int CustomInstanceIndex(const string& symbol, int timeframe, const string& name, const std::vector<InputValue>& inputs) {
    ProgramState& st = State();
    const std::string key = InstanceKey(symbol, timeframe, name.str(), inputs);
    for (std::size_t i = 0; i < st.customs.size(); ++i)
        if (st.customs[i].key == key) return static_cast<int>(i);
    const int minutes = timeframe != 0 ? PeriodMinutes(timeframe) : PeriodMinutes(st.period);
    const SymbolData* s = TheMarket().SeriesOf(symbol.str().empty() ? st.symbol->name : symbol.str(), minutes);
    if (!s) {
        SetLastError(MQL_VERSION == 4 ? kUnknownSymbol : 4801);
        return -1;
    }
    std::unique_ptr<ProgramBase> program = LoadProgram(ProgramNameOf(name.str()), *s);
    if (!program || program->mqlState_.info.kind != ProgramKind::Indicator) {
        SetLastError(MQL_VERSION == 4 ? 4072 : 4802);
        return -1;
    }
    ProgramInfo& info = program->mqlState_.info;
    if (inputs.size() > info.inputs.size()) {
        SetLastError(MQL_VERSION == 4 ? 4072 : 4802);
        std::fprintf(stderr, "mql-terminal: iCustom(\"%s\"): %zu inputs given, the indicator has %zu\n",
                     name.c_str(), inputs.size(), info.inputs.size());
        return -1;
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) info.inputs[i].set(inputs[i]);
    if (timeframe != 0) program->mqlState_.period = timeframe;
    ProgramBase& caller = Current();
    const bool ok = InitProgram(*program);
    (void)caller;
    st.customs.push_back({key, std::move(program)});
    if (!ok) {
        SetLastError(MQL_VERSION == 4 ? 4071 : 4802);
        return -1;
    }
    return static_cast<int>(st.customs.size() - 1);
}

// Brings an instance up to the current prices (in the caller's thread).
ProgramBase* CalculatedInstance(int index) {
    ProgramState& st = State();
    if (index < 0 || index >= static_cast<int>(st.customs.size()) || !st.customs[static_cast<std::size_t>(index)].program) {
        return nullptr;
    }
    ProgramBase& p = *st.customs[static_cast<std::size_t>(index)].program;
    if (p.mqlState_.dead) return nullptr;
#if MQL_VERSION == 4
    CalculateIndicator(p);  // in the caller's thread, on the caller's request
#endif
    return &p;
}
}  // namespace

#if MQL_VERSION == 4
double CustomValue(const string& symbol, int timeframe, const string& name, const std::vector<InputValue>& inputs,
                   int mode, int shift) {
    const int index = CustomInstanceIndex(symbol, timeframe, name, inputs);
    ProgramBase* p = index < 0 ? nullptr : CalculatedInstance(index);
    if (!p) return 0.0;
    ProgramState& pst = p->mqlState_;
    if (mode < 0 || mode >= static_cast<int>(pst.buffers.size()) || !pst.buffers[static_cast<std::size_t>(mode)].array) {
        SetLastError(4051);
        return 0.0;
    }
    const Array<double>& buffer = *pst.buffers[static_cast<std::size_t>(mode)].array;
    const int n = buffer.Size();
    if (shift < 0 || shift >= n) return EMPTY_VALUE;
    return buffer.AtPhysical(n - 1 - shift);
}
#else
int CustomHandle(const string& symbol, int timeframe, const string& name, const std::vector<InputValue>& inputs) {
    const int index = CustomInstanceIndex(symbol, timeframe, name, inputs);
    return index < 0 ? INVALID_HANDLE : index + 1;
}

int CopyBufferRange(int handle, int buffer, const CopyRange& range, Array<double>& dst) {
    ProgramBase* p = CalculatedInstance(handle - 1);
    if (!p) {
        SetLastError(ERR_INDICATOR_WRONG_HANDLE);
        return -1;
    }
    ProgramState& pst = p->mqlState_;
    if (buffer < 0 || buffer >= static_cast<int>(pst.buffers.size()) || !pst.buffers[static_cast<std::size_t>(buffer)].array) {
        SetLastError(4806);
        return -1;
    }
    if (pst.calculatedBars <= 0) {
        ++TheMarket().earlyReads;
        SetLastError(ERR_INDICATOR_DATA_NOT_FOUND);
        return -1;
    }
    // Positions and times are the indicator's own: the bars of its last
    // calculation, which may lag the caller's chart.
    const Array<double>& source = *pst.buffers[static_cast<std::size_t>(buffer)].array;
    const int n = std::min(source.Size(), pst.time.Size());
    int first = 0, count = 0;
    auto timeOf = [&pst](int i) { return static_cast<long_t>(pst.time.AtPhysical(i)); };
    if (!SelectAmong(n, timeOf, range, first, count)) {
        SetLastError(ERR_INDICATOR_DATA_NOT_FOUND);
        return -1;
    }
    if (!ArrayIsDynamic(dst)) {
        if (dst.Size() < count) count = dst.Size();  // a buffer target may take part of it
    } else {
        dst.Resize(count, 0);
    }
    for (int i = 0; i < count; ++i) dst.AtPhysical(i) = source.AtPhysical(first + i);
    return count;
}

int BarsCalculated(int handle) {
    ProgramBase* p = CalculatedInstance(handle - 1);
    if (!p) {
        SetLastError(ERR_INDICATOR_WRONG_HANDLE);
        return -1;
    }
    if (p->mqlState_.calculateCalls == 0) ++TheMarket().earlyReads;
    return p->mqlState_.calculateCalls > 0 ? p->mqlState_.calculatedBars : -1;
}

bool IndicatorRelease(int handle) {
    ProgramState& st = State();
    const int index = handle - 1;
    if (index < 0 || index >= static_cast<int>(st.customs.size()) || !st.customs[static_cast<std::size_t>(index)].program) {
        return false;
    }
    DeinitProgram(*st.customs[static_cast<std::size_t>(index)].program, REASON_REMOVE);
    st.customs[static_cast<std::size_t>(index)].program.reset();
    st.customs[static_cast<std::size_t>(index)].key.clear();
    return true;
}
#endif

// ---- timer ----
bool EventSetTimer(int seconds) {
    if (State().info.kind == ProgramKind::Script || seconds <= 0) {
        SetLastError(MQL_VERSION == 4 ? 4051 : 4108);
        return false;
    }
    State().timerMs = 1000LL * seconds;
    return true;
}
bool EventSetMillisecondTimer(int milliseconds) {
    if (State().info.kind == ProgramKind::Script || milliseconds <= 0) {
        SetLastError(MQL_VERSION == 4 ? 4051 : 4108);
        return false;
    }
    State().timerMs = milliseconds;
    return true;
}
void EventKillTimer() { State().timerMs = 0; }

// ---- trading (refused) ----
#if MQL_VERSION == 4
int OrderSend(const string&, int, double, double, int, double, double, const string&, int, datetime, color) {
    SetLastError(ERR_TRADE_NOT_ALLOWED);
    return -1;
}
int OrdersTotal() { return 0; }
bool OrderSelect(int, int, int) {
    SetLastError(ERR_NO_ORDER_SELECTED);
    return false;
}
string OrderSymbol() { return string(); }
int OrderMagicNumber() { return 0; }
int OrderType() { return -1; }
int OrderTicket() { return 0; }
double OrderLots() { return 0.0; }
bool OrderClose(int, double, double, int, color) {
    SetLastError(ERR_INVALID_TICKET);
    return false;
}
#else
bool OrderSend(MqlTradeRequest&, MqlTradeResult& result) {
    result.retcode = 10027;  // client terminal disabled trading
    SetLastError(ERR_TRADE_DISABLED);
    return false;
}
int PositionsTotal() { return 0; }
int OrdersTotal() { return 0; }
ulong PositionGetTicket(int) {
    SetLastError(ERR_TRADE_POSITION_NOT_FOUND);
    return 0;
}
bool PositionSelect(const string&) {
    SetLastError(ERR_TRADE_POSITION_NOT_FOUND);
    return false;
}
long_t PositionGetInteger(ENUM_POSITION_PROPERTY_INTEGER) {
    SetLastError(ERR_TRADE_POSITION_NOT_FOUND);
    return 0;
}
double PositionGetDouble(ENUM_POSITION_PROPERTY_DOUBLE) {
    SetLastError(ERR_TRADE_POSITION_NOT_FOUND);
    return 0.0;
}
string PositionGetString(ENUM_POSITION_PROPERTY_STRING) {
    SetLastError(ERR_TRADE_POSITION_NOT_FOUND);
    return string();
}
#endif

}  // namespace mql
