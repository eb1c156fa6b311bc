// A translated MQL program is a class derived from ProgramBase: its global
// variables are members (one set per loaded instance, as the terminal gives
// every program and every iCustom instance its own), its functions member
// functions. MqlDescribe, written by the translator, names its inputs,
// handlers and #property lines.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "mql_types.h"

namespace mql {

enum class ProgramKind { Indicator, Script, Expert };

// A value given to an input: from --set (text) or from iCustom (typed).
using InputValue = std::variant<long long, double, std::string>;

struct InputSlot {
    std::string name;
    std::function<void(const InputValue&)> set;  // throws std::invalid_argument
};

using OnCalculateFull = std::function<int(int, int, const Array<datetime>&, const Array<double>&,
                                          const Array<double>&, const Array<double>&, const Array<double>&,
                                          const Array<long_t>&, const Array<long_t>&, const Array<int>&)>;
using OnCalculateShort = std::function<int(int, int, int, const Array<double>&)>;

// What the translator tells the terminal about a program.
struct ProgramInfo {
    std::string name;
    ProgramKind kind = ProgramKind::Expert;
    std::map<std::string, std::string> properties;
    std::vector<InputSlot> inputs;
    std::function<int()> onInit;
    std::function<void(int)> onDeinit;
    std::function<void()> onStart, onTick, onTimer;
    OnCalculateFull onCalculate;
    OnCalculateShort onCalculateShort;

    void Property(const char* key, const char* value) { properties[key] = value; }
    bool Has(const std::string& property) const { return properties.count(property) != 0; }

    template <class T>
    void Input(const char* inputName, T& storage) {
        inputs.push_back({inputName, [&storage](const InputValue& v) { AssignInput(storage, v); }});
    }
    // An enumeration input: by member name or by value.
    template <class T>
    void InputEnum(const char* inputName, T& storage, std::vector<std::pair<std::string, T>> members) {
        inputs.push_back({inputName, [&storage, members](const InputValue& v) {
                              if (const auto* text = std::get_if<std::string>(&v)) {
                                  for (const auto& [member, value] : members) {
                                      if (member == *text) {
                                          storage = value;
                                          return;
                                      }
                                  }
                              }
                              AssignInput(storage, v);
                          }});
    }

    // Handlers: bound only with the signatures the terminal calls.
    template <class P>
    void Init(P* p, int (P::*f)()) { onInit = [p, f] { return (p->*f)(); }; }
    template <class P>
    void Init(P* p, void (P::*f)()) { onInit = [p, f] { (p->*f)(); return 0; }; }
    template <class P>
    void Deinit(P* p, void (P::*f)(const int)) { onDeinit = [p, f](int r) { (p->*f)(r); }; }
    template <class P>
    void Start(P* p, void (P::*f)()) { onStart = [p, f] { (p->*f)(); }; }
    template <class P>
    void Start(P* p, int (P::*f)()) { onStart = [p, f] { (p->*f)(); }; }
    template <class P>
    void Tick(P* p, void (P::*f)()) { onTick = [p, f] { (p->*f)(); }; }
    template <class P>
    void Timer(P* p, void (P::*f)()) { onTimer = [p, f] { (p->*f)(); }; }
    template <class P>
    void Calculate(P* p, int (P::*f)(const int, const int, const Array<datetime>&, const Array<double>&,
                                     const Array<double>&, const Array<double>&, const Array<double>&,
                                     const Array<long_t>&, const Array<long_t>&, const Array<int>&)) {
        onCalculate = [p, f](int a, int b, const Array<datetime>& t, const Array<double>& o, const Array<double>& h,
                             const Array<double>& l, const Array<double>& c, const Array<long_t>& tv,
                             const Array<long_t>& v, const Array<int>& s) { return (p->*f)(a, b, t, o, h, l, c, tv, v, s); };
    }
    template <class P>
    void Calculate(P* p, int (P::*f)(const int, const int, const int, const Array<double>&)) {
        onCalculateShort = [p, f](int a, int b, int c, const Array<double>& price) { return (p->*f)(a, b, c, price); };
    }

private:
    template <class T>
    static void AssignInput(T& storage, const InputValue& v);
};

long long InputAsInteger(const InputValue& v);
double InputAsDouble(const InputValue& v);
std::string InputAsText(const InputValue& v);

template <class T>
void ProgramInfo::AssignInput(T& storage, const InputValue& v) {
    if constexpr (std::is_same_v<T, string>) storage = string(InputAsText(v));
    else if constexpr (std::is_same_v<T, bool>) storage = InputAsInteger(v) != 0;
    else if constexpr (std::is_floating_point_v<T>) storage = static_cast<T>(InputAsDouble(v));
    else if constexpr (std::is_enum_v<T>) storage = static_cast<T>(InputAsInteger(v));
    else if constexpr (std::is_integral_v<T>) storage = static_cast<T>(InputAsInteger(v));
    else storage = T(InputAsInteger(v));  // datetime, color
}

// One indicator buffer as SetIndexBuffer bound it.
struct BufferSlot {
    Array<double>* array = nullptr;
    int type = 0;  // INDICATOR_DATA, INDICATOR_COLOR_INDEX, INDICATOR_CALCULATIONS
    std::string label;
    bool labelled = false;
    double empty = 0.0;
};

// One plot (MQL5), or the drawing settings of one buffer (MQL4).
struct PlotSlot {
    std::string label;
    bool labelled = false;
    int drawType = -1;  // -1: not set
    double empty = 0.0;
    bool emptySet = false;
    int drawBegin = 0;
};

struct SymbolData;
class ProgramBase;

// A loaded indicator created by iCustom, with the key it was created for.
struct CustomInstance {
    std::string key;
    std::unique_ptr<ProgramBase> program;
};

// A graphical object on the chart.
struct ChartObject {
    std::string owner;  // the program that created it
    bool reported = false;  // a line about it was written
    bool changed = true;    // since the last line
    int type = 0;
    int window = 0;
    std::vector<long long> times;
    std::vector<double> prices;
    std::map<int, long long> integers;
    std::map<int, double> doubles;
    std::map<int, std::string> strings;
};

// What the terminal keeps about a loaded program.
struct ProgramState {
    ProgramInfo info;
    const SymbolData* symbol = nullptr;  // the chart's symbol
    int period = 0;                      // the chart's timeframe, in this language's constants
    bool initialised = false;
    bool dead = false;  // OnInit failed: no handler runs again
    std::vector<BufferSlot> buffers;
    std::vector<PlotSlot> plots;
    int bufferCount = 0;  // #property indicator_buffers, or IndicatorBuffers
    std::string shortName;
    int digits = 5;
    long long timerMs = 0;
    int prevCalculated = 0;
    int calculatedBars = -1;
    long long calculatedVersion = -1;
    long long refreshedVersion = -1;  // of the predefined variables
    int predefinedBars = 0;            // bars in Time[] ... Volume[]
    long long predefinedReload = -1;
    int ratesBars = 0;                 // bars in the OnCalculate arrays
    long long reloadVersion = 0;
    int calculateCalls = 0;
    int tickCalls = 0;
    bool refreshRequested = false;  // ChartSetSymbolPeriod on its own chart
    std::string comment;
    std::vector<CustomInstance> customs;  // iCustom instances, the handle is index + 1
    // The arrays OnCalculate receives.
    Array<datetime> time;
    Array<double> open, high, low, close;
    Array<long_t> tickVolume, volume;
    Array<int> spread;
};

// A value with a name of its own that MQL4 also offers as a function:
// Bars and Bars(symbol, timeframe), Digits and Digits(), Point and Point().
struct BarsValue {
    operator int() const;
    int operator()() const { return *this; }
    int operator()(const string& symbol, int timeframe) const;
    int operator()(const string& symbol, int timeframe, datetime start, datetime stop) const;
};
struct DigitsValue {
    operator int() const;
    int operator()() const { return *this; }
};
struct PointValue {
    operator double() const;
    double operator()() const { return *this; }
};
inline std::string TextOf(const BarsValue& v) { return TextOf(static_cast<int>(v)); }
inline std::string TextOf(const DigitsValue& v) { return TextOf(static_cast<int>(v)); }
inline std::string TextOf(const PointValue& v) { return TextOf(static_cast<double>(v)); }

class ProgramBase {
public:
    ProgramBase();
    virtual ~ProgramBase();
    ProgramBase(const ProgramBase&) = delete;
    ProgramBase& operator=(const ProgramBase&) = delete;
    virtual void MqlDescribe(ProgramInfo& info) = 0;

    // The predefined variables.
    int _LastError = 0;
    int _StopFlag = 0;
    int _UninitReason = 0;
    string _Symbol;
    int _Period = 0;
    int _Digits = 5;
    double _Point = 0.00001;
    BarsValue Bars;
    DigitsValue Digits;
    PointValue Point;
#if MQL_VERSION == 4
    // The predefined series are the terminal's: constant to the program, so
    // that neither it nor a DLL given one by non-const reference writes them.
    struct PredefinedSeries {
        Array<datetime> time;
        Array<double> open, high, low, close;
        Array<long_t> volume;
    } mqlSeries_;
    const Array<datetime>& Time = mqlSeries_.time;
    const Array<double>& Open = mqlSeries_.open;
    const Array<double>& High = mqlSeries_.high;
    const Array<double>& Low = mqlSeries_.low;
    const Array<double>& Close = mqlSeries_.close;
    const Array<long_t>& Volume = mqlSeries_.volume;
    double Bid = 0.0, Ask = 0.0;
#else
    static constexpr bool _IsX64 = sizeof(void*) == 8;
#endif

    ProgramState mqlState_;
};

// The program whose handler runs on this thread.
ProgramBase& Current();

// Registration of the programs linked into the harness, by name.
using ProgramFactory = std::unique_ptr<ProgramBase> (*)();
struct Registration {
    Registration(const char* name, ProgramFactory factory);
};
ProgramFactory FindProgram(const std::string& name);
std::vector<std::string> RegisteredPrograms();

}  // namespace mql
