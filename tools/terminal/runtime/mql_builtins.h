// The built-in functions, as the MQL4 and MQL5 references declare them.
// Parameter types follow the references, so that a call MetaEditor would
// refuse (or warn about: narrowing, sign changes) does not compile here.
#pragma once

#include <variant>

#include "mql_constants.h"
#include "mql_program.h"

namespace mql {

// ---- errors and program state ----
int GetLastError();
void ResetLastError();
void SetUserError(ushort code);
void SetLastError(int code);  // for the runtime itself
bool IsStopped();
int UninitializeReason();
int MQLInfoInteger(ENUM_MQL_INFO_INTEGER property);
string MQLInfoString(ENUM_MQL_INFO_STRING property);
int TerminalInfoInteger(ENUM_TERMINAL_INFO_INTEGER property);
string TerminalInfoString(ENUM_TERMINAL_INFO_STRING property);
#if MQL_VERSION == 4
bool IsDllsAllowed();
bool IsLibrariesAllowed();
bool IsTesting();
bool IsConnected();
bool IsTradeAllowed();
bool RefreshRates();
int IndicatorCounted();
#endif
uint GetTickCount();
ulong GetMicrosecondCount();
void Sleep(int milliseconds);
void ExpertRemove();
void DebugBreak();

// ---- output ----
void EmitPrint(const std::string& text);
void EmitAlert(const std::string& text);
void EmitComment(const std::string& text);

template <class... A>
std::string JoinText(const A&... a) {
    std::string s;
    ((s += TextOf(a)), ...);
    return s;
}
template <class... A>
void Print(const A&... a) { EmitPrint(JoinText(a...)); }
template <class... A>
void Alert(const A&... a) { EmitAlert(JoinText(a...)); }
template <class... A>
void Comment(const A&... a) { EmitComment(JoinText(a...)); }

// StringFormat / PrintFormat arguments.
using FormatArg = std::variant<long long, unsigned long long, double, std::string>;
template <class T>
FormatArg ToFormatArg(const T& v) {
    if constexpr (std::is_same_v<T, string>) return v.str();
    else if constexpr (std::is_same_v<T, datetime>) return static_cast<long long>(v);
    else if constexpr (std::is_same_v<T, color>) return static_cast<long long>(static_cast<int>(v));
    else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(v);
    else if constexpr (std::is_enum_v<T>) return static_cast<long long>(v);
    else if constexpr (std::is_same_v<T, bool>) return static_cast<long long>(v);
    else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) return static_cast<unsigned long long>(v);
    else if constexpr (std::is_integral_v<T>) return static_cast<long long>(v);
    else if constexpr (std::is_convertible_v<T, const char*>) return std::string(v);
    else if constexpr (std::is_convertible_v<T, double>) return static_cast<double>(v);
    else static_assert(sizeof(T) == 0, "StringFormat: an argument of this type cannot be formatted");
}
std::string FormatText(const string& format, const std::vector<FormatArg>& args);
template <class... A>
string StringFormat(const string& format, const A&... a) { return string(FormatText(format, {ToFormatArg(a)...})); }
template <class... A>
void PrintFormat(const string& format, const A&... a) { EmitPrint(FormatText(format, {ToFormatArg(a)...})); }
template <class... A>
void printf(const string& format, const A&... a) { EmitPrint(FormatText(format, {ToFormatArg(a)...})); }

// The text of an enumeration value: its number (the program's own
// enumerations give their member names, see the translator).
template <class E>
    requires std::is_enum_v<E>
string EnumToString(E value) { return string(TextOf(static_cast<long long>(value))); }

// ---- conversions and strings ----
string DoubleToString(double value, int digits = 8);
string IntegerToString(long_t number, int str_len = 0, ushort fill_symbol = ' ');
string CharToString(uchar char_code);
string ShortToString(ushort char_code);
string ColorToString(color value, bool color_name = false);
double StringToDouble(const string& value);
long_t StringToInteger(const string& value);
string TimeToString(datetime value, int mode = TIME_DATE | TIME_MINUTES);
datetime StringToTime(const string& value);
double NormalizeDouble(double value, int digits);
#if MQL_VERSION == 4
string DoubleToStr(double value, int digits);
double StrToDouble(const string& value);
int StrToInteger(const string& value);
string TimeToStr(datetime value, int mode = TIME_DATE | TIME_MINUTES);
datetime StrToTime(const string& value);
#endif

int StringLen(const string& s);
string StringSubstr(const string& s, int start, int length = -1);
int StringFind(const string& s, const string& match, int start = 0);
ushort StringGetCharacter(const string& s, int pos);
bool StringToUpper(string& s);
bool StringToLower(string& s);
int StringReplace(string& s, const string& find, const string& replacement);
int StringSplit(const string& s, ushort separator, Array<string>& result);
int StringCompare(const string& a, const string& b, bool case_sensitive = true);
bool StringAdd(string& s, const string& add);
int StringToCharArray(const string& s, Array<uchar>& array, int start = 0, int count = -1);
string CharArrayToString(const Array<uchar>& array, int start = 0, int count = -1);
string ShortArrayToString(const Array<ushort>& array, int start = 0, int count = -1);
#if MQL_VERSION == 4
string StringTrimLeft(const string& s);
string StringTrimRight(const string& s);
template <class... A>
string StringConcatenate(const A&... a) {
    static_assert(sizeof...(A) >= 2, "StringConcatenate takes at least two values");
    return string(JoinText(a...));
}
#else
int StringTrimLeft(string& s);
int StringTrimRight(string& s);
template <class... A>
int StringConcatenate(string& out, const A&... a) {
    static_assert(sizeof...(A) >= 2, "StringConcatenate takes at least two values");
    out = string(JoinText(a...));
    return StringLen(out);
}
#endif

// ---- maths ----
template <class T>
    requires Arithmetic<T>
T MathAbs(T v) { return v < 0 ? static_cast<T>(-v) : v; }
template <class A, class B>
    requires Arithmetic<A> && Arithmetic<B>
std::common_type_t<A, B> MathMax(A a, B b) {
    using C = std::common_type_t<A, B>;
    return static_cast<C>(a) > static_cast<C>(b) ? static_cast<C>(a) : static_cast<C>(b);
}
template <class A, class B>
    requires Arithmetic<A> && Arithmetic<B>
std::common_type_t<A, B> MathMin(A a, B b) {
    using C = std::common_type_t<A, B>;
    return static_cast<C>(a) < static_cast<C>(b) ? static_cast<C>(a) : static_cast<C>(b);
}
inline double MathRound(double v) { return std::round(v); }
inline double MathFloor(double v) { return std::floor(v); }
inline double MathCeil(double v) { return std::ceil(v); }
inline double MathSqrt(double v) { return std::sqrt(v); }
inline double MathPow(double b, double e) { return std::pow(b, e); }
inline double MathExp(double v) { return std::exp(v); }
inline double MathLog(double v) { return std::log(v); }
inline double MathLog10(double v) { return std::log10(v); }
inline double MathSin(double v) { return std::sin(v); }
inline double MathCos(double v) { return std::cos(v); }
inline double MathTan(double v) { return std::tan(v); }
inline double MathArctan(double v) { return std::atan(v); }
inline double MathTanh(double v) { return std::tanh(v); }
inline double MathMod(double a, double b) { return std::fmod(a, b); }
inline bool MathIsValidNumber(double v) { return std::isfinite(v); }
int MathRand();
void MathSrand(int seed);

// ---- arrays ----
template <class T>
int ArraySize(const Array<T>& a) { return a.Size(); }
template <class T>
int ArrayRange(const Array<T>& a, int dimension) { return dimension == 0 ? a.Size() : -1; }
template <class T>
int ArrayResize(Array<T>& a, int new_size, int reserve_size = 0) {
    const int r = a.Resize(new_size, reserve_size);
    if (r < 0) SetLastError(MQL_VERSION == 4 ? 4053 : 4007);
    return r;
}
template <class T>
void ArrayFree(Array<T>& a) { a.Free(); }
template <class T>
int ArrayInitialize(Array<T>& a, std::type_identity_t<T> value) {
    for (int i = 0; i < a.Size(); ++i) a.AtPhysical(i) = value;
    return a.Size();
}
template <class T>
void ArrayFill(Array<T>& a, int start, int count, std::type_identity_t<T> value) {
    for (int i = start; i < start + count; ++i) a[i] = value;
}
template <class T>
bool ArraySetAsSeries(const Array<T>& a, bool flag) {
    if (a.Fixed()) return false;  // no effect on static arrays
    a.SetSeries(flag);
    return true;
}
template <class T>
bool ArrayGetAsSeries(const Array<T>& a) { return a.Series(); }
template <class T>
bool ArrayIsSeries(const Array<T>& a) { return a.Timeseries(); }
template <class T>
bool ArrayIsDynamic(const Array<T>& a) { return !a.Fixed() && !a.TerminalOwned(); }
// Copies src[src_start ...] to dst[dst_start ...] as the two arrays index
// them, each element converted to the destination's type (a string array
// only into a string array); a dynamic destination grows to fit.
template <class T, class S>
int ArrayCopy(Array<T>& dst, const Array<S>& src, int dst_start = 0, int src_start = 0, int count = WHOLE_ARRAY) {
    static_assert(std::is_same_v<T, string> == std::is_same_v<S, string>,
                  "ArrayCopy: a string array is copied into a string array only");
    if (dst_start < 0 || src_start < 0 || src_start > src.Size()) return 0;
    const int available = src.Size() - src_start;
    if (count < 0 || count > available || (MQL_VERSION == 4 && count == 0)) count = available;
    if (dst_start + count > dst.Size()) {
        if (ArrayIsDynamic(dst)) {
            const bool series = dst.Series();
            // Growing a series array keeps its element order as indexed.
            dst.SetSeries(false);
            dst.Resize(dst_start + count, 0);
            dst.SetSeries(series);
        } else {
            count = std::max(dst.Size() - dst_start, 0);
        }
    }
    for (int i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<T, S>) dst[dst_start + i] = src[src_start + i];
        else dst[dst_start + i] = static_cast<T>(src[src_start + i]);
    }
    return count;
}
// The index of the first element that `better` prefers to every other one.
template <class T, class Better>
int ArrayExtreme(const Array<T>& a, int start, int count, Better better) {
    if (count <= 0 || start + count > a.Size()) count = a.Size() - start;
    int best = -1;
    for (int i = start; i < start + count; ++i)
        if (best < 0 || better(a[i], a[best])) best = i;
    return best;
}
template <class T>
int ArrayMaximum(const Array<T>& a, int start = 0, int count = WHOLE_ARRAY) {
    return ArrayExtreme(a, start, count, [](const T& x, const T& y) { return x > y; });
}
template <class T>
int ArrayMinimum(const Array<T>& a, int start = 0, int count = WHOLE_ARRAY) {
    return ArrayExtreme(a, start, count, [](const T& x, const T& y) { return x < y; });
}

// ---- chart, symbols and timeseries ----
#pragma pack(push, 1)
struct MqlRates {
    datetime time;
    double open;
    double high;
    double low;
    double close;
    long_t tick_volume;
    int spread;
    long_t real_volume;
};
#pragma pack(pop)
static_assert(sizeof(MqlRates) == 60);

struct MqlDateTime {
    int year, mon, day, hour, min, sec, day_of_week, day_of_year;
};
bool TimeToStruct(datetime value, MqlDateTime& parts);
datetime StructToTime(MqlDateTime& parts);

string Symbol();
#if MQL_VERSION == 4
int Period();
#else
ENUM_TIMEFRAMES Period();
#endif
int PeriodSeconds(Timeframe period = PERIOD_CURRENT);
datetime TimeCurrent();
datetime TimeLocal();
datetime TimeGMT();
long_t ChartID();
// The same symbol and timeframe: the chart is refreshed and its indicators
// calculated again after the running handler; another one is not modelled.
bool ChartSetSymbolPeriod(long_t chart_id, const string& symbol, Timeframe period);
bool PlaySound(const string& filename);
bool SendNotification(const string& text);
#if MQL_VERSION == 4
int TimeYear(datetime t);
int TimeMonth(datetime t);
int TimeDay(datetime t);
int TimeHour(datetime t);
int TimeMinute(datetime t);
int TimeSeconds(datetime t);
int TimeDayOfWeek(datetime t);
int TimeDayOfYear(datetime t);
int Year();
int Month();
int Day();
int Hour();
int Minute();
int DayOfWeek();
#endif
void ChartRedraw(long_t chart_id = 0);
string ChartSymbol(long_t chart_id = 0);
int ChartWindowFind();
int WindowsTotal();

bool SymbolSelect(const string& name, bool select);
int SymbolsTotal(bool selected);
string SymbolName(int pos, bool selected);
long_t SymbolInfoInteger(const string& name, ENUM_SYMBOL_INFO_INTEGER property);
double SymbolInfoDouble(const string& name, ENUM_SYMBOL_INFO_DOUBLE property);
string SymbolInfoString(const string& name, ENUM_SYMBOL_INFO_STRING property);
#if MQL_VERSION == 4
double MarketInfo(const string& symbol, int type);
#endif

int iBars(const string& symbol, Timeframe timeframe);
datetime iTime(const string& symbol, Timeframe timeframe, int shift);
double iOpen(const string& symbol, Timeframe timeframe, int shift);
double iHigh(const string& symbol, Timeframe timeframe, int shift);
double iLow(const string& symbol, Timeframe timeframe, int shift);
double iClose(const string& symbol, Timeframe timeframe, int shift);
long_t iVolume(const string& symbol, Timeframe timeframe, int shift);
long_t iTickVolume(const string& symbol, Timeframe timeframe, int shift);
int iBarShift(const string& symbol, Timeframe timeframe, datetime time, bool exact = false);
int iHighest(const string& symbol, Timeframe timeframe, int type, int count = WHOLE_ARRAY, int start = 0);
int iLowest(const string& symbol, Timeframe timeframe, int type, int count = WHOLE_ARRAY, int start = 0);
long_t SeriesInfoInteger(const string& symbol, Timeframe timeframe, ENUM_SERIES_INFO_INTEGER property);
bool SeriesInfoInteger(const string& symbol, Timeframe timeframe, ENUM_SERIES_INFO_INTEGER property, long_t& value);

// The Copy* functions: from a position (0 = the current bar) and a count,
// from a time and a count, or between two times; the oldest element first
// in memory whatever the destination's series flag. -1 on error.
enum class SeriesField { Rates, Time, Open, High, Low, Close, TickVolume, RealVolume, Spread };
struct CopyRange {
    enum Kind { FromPosition, FromTime, BetweenTimes } kind;
    long long a, b;
};
// The chart bars (oldest first) a Copy* request selects: first and count.
bool SelectBars(const string& symbol, Timeframe timeframe, const CopyRange& range, int& first, int& count);
MqlRates BarOf(const string& symbol, Timeframe timeframe, int bar);

template <class T>
int CopySeries(const string& symbol, Timeframe tf, const CopyRange& range, Array<T>& dst, SeriesField field) {
    int first = 0, count = 0;
    if (!SelectBars(symbol, tf, range, first, count)) return -1;
    if (!ArrayIsDynamic(dst)) {
        if (dst.Size() < count) { SetLastError(MQL_VERSION == 4 ? 4053 : 4007); return -1; }
    } else {
        dst.Resize(count, 0);
    }
    for (int i = 0; i < count; ++i) {
        const MqlRates r = BarOf(symbol, tf, first + i);
        T value{};
        if constexpr (std::is_same_v<T, MqlRates>) value = r;
        else if constexpr (std::is_same_v<T, datetime>) value = r.time;
        else if constexpr (std::is_same_v<T, double>) {
            value = field == SeriesField::Open ? r.open : field == SeriesField::High ? r.high
                  : field == SeriesField::Low  ? r.low  : r.close;
        } else if constexpr (std::is_same_v<T, long_t>) value = field == SeriesField::RealVolume ? r.real_volume : r.tick_volume;
        else if constexpr (std::is_same_v<T, int>) value = r.spread;
        dst.AtPhysical(i) = value;
    }
    return count;
}
#define MQL_COPY_FUNCTION(NAME, T, FIELD)                                                                    \
    inline int NAME(const string& s, Timeframe tf, int start_pos, int count, Array<T>& dst) {                 \
        return CopySeries(s, tf, {CopyRange::FromPosition, start_pos, count}, dst, SeriesField::FIELD);      \
    }                                                                                                        \
    inline int NAME(const string& s, Timeframe tf, datetime start_time, int count, Array<T>& dst) {           \
        return CopySeries(s, tf, {CopyRange::FromTime, start_time, count}, dst, SeriesField::FIELD);         \
    }                                                                                                        \
    inline int NAME(const string& s, Timeframe tf, datetime start_time, datetime stop_time, Array<T>& dst) {  \
        return CopySeries(s, tf, {CopyRange::BetweenTimes, start_time, stop_time}, dst, SeriesField::FIELD); \
    }
MQL_COPY_FUNCTION(CopyRates, MqlRates, Rates)
MQL_COPY_FUNCTION(CopyTime, datetime, Time)
MQL_COPY_FUNCTION(CopyOpen, double, Open)
MQL_COPY_FUNCTION(CopyHigh, double, High)
MQL_COPY_FUNCTION(CopyLow, double, Low)
MQL_COPY_FUNCTION(CopyClose, double, Close)
MQL_COPY_FUNCTION(CopyTickVolume, long_t, TickVolume)
MQL_COPY_FUNCTION(CopyRealVolume, long_t, RealVolume)
MQL_COPY_FUNCTION(CopySpread, int, Spread)
#undef MQL_COPY_FUNCTION
#if MQL_VERSION == 4
int ArrayCopyRates(Array<MqlRates>& dst, const string& symbol = kNull, int timeframe = 0);
#endif

// ---- files (files.cpp): names relative to the terminal's files folder ----
int FileOpen(const string& file_name, int open_flags, short delimiter = '\t', uint codepage = 0);
void FileClose(int file_handle);
void FileFlush(int file_handle);
ulong FileSize(int file_handle);
bool FileMove(const string& src_file_name, int common_flag, const string& dst_file_name, int mode_flags);
bool FileDelete(const string& file_name, int common_flag = 0);
bool FileIsExist(const string& file_name, int common_flag = 0);
bool FolderCreate(const string& folder_name, int common_flag = 0);
// Writes `count` elements (WHOLE_ARRAY: all from `start`) in memory order;
// the number of elements written.
uint FileWriteBytes(int file_handle, const void* bytes, std::size_t size, std::size_t element);
template <class T>
    requires std::is_trivially_copyable_v<T>
uint FileWriteArray(int file_handle, const Array<T>& array, int start = 0, int count = WHOLE_ARRAY) {
    const int n = array.Size();
    if (start < 0 || start > n) start = n;
    if (count <= 0 || count > n - start) count = n - start;
    return FileWriteBytes(file_handle, count > 0 ? &array.AtPhysical(start) : nullptr,
                          static_cast<std::size_t>(count) * sizeof(T), sizeof(T));
}

// ---- custom indicators ----
bool SetIndexBuffer(int index, Array<double>& buffer, ENUM_INDEXBUFFER_TYPE data_type = INDICATOR_DATA);
bool IndicatorSetInteger(ENUM_CUSTOMIND_PROPERTY_INTEGER property, int value);
bool IndicatorSetInteger(ENUM_CUSTOMIND_PROPERTY_INTEGER property, int modifier, int value);
bool IndicatorSetDouble(ENUM_CUSTOMIND_PROPERTY_DOUBLE property, double value);
bool IndicatorSetDouble(ENUM_CUSTOMIND_PROPERTY_DOUBLE property, int modifier, double value);
bool IndicatorSetString(ENUM_CUSTOMIND_PROPERTY_STRING property, const string& value);
bool IndicatorSetString(ENUM_CUSTOMIND_PROPERTY_STRING property, int modifier, const string& value);
#if MQL_VERSION == 4
bool IndicatorBuffers(int count);
void SetIndexStyle(int index, int type, int style = EMPTY, int width = EMPTY, color clr = clrNONE);
void SetIndexLabel(int index, const string& text);
void SetIndexEmptyValue(int index, double value);
void SetIndexDrawBegin(int index, int begin);
void SetIndexArrow(int index, int code);
void SetIndexShift(int index, int shift);
void IndicatorShortName(const string& name);
void IndicatorDigits(int digits);
void SetLevelValue(int level, double value);
void SetLevelStyle(int draw_style, int line_width, color clr = clrNONE);
#else
bool PlotIndexSetInteger(int plot_index, ENUM_PLOT_PROPERTY_INTEGER property, int value);
bool PlotIndexSetInteger(int plot_index, ENUM_PLOT_PROPERTY_INTEGER property, int modifier, int value);
bool PlotIndexSetDouble(int plot_index, ENUM_PLOT_PROPERTY_DOUBLE property, double value);
bool PlotIndexSetString(int plot_index, ENUM_PLOT_PROPERTY_STRING property, const string& value);
int PlotIndexGetInteger(int plot_index, ENUM_PLOT_PROPERTY_INTEGER property, int modifier = 0);
#endif

// iCustom: the inputs follow the indicator's input declarations in order.
template <class T>
InputValue ToInputValue(const T& v) {
    if constexpr (std::is_same_v<T, string>) return v.str();
    else if constexpr (std::is_convertible_v<T, const char*>) return std::string(v);
    else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(v);
    else if constexpr (std::is_enum_v<T>) return static_cast<long long>(v);
    else if constexpr (std::is_same_v<T, datetime> || std::is_same_v<T, color>) return static_cast<long long>(v);
    else return static_cast<long long>(v);
}
#if MQL_VERSION == 4
double CustomValue(const string& symbol, int timeframe, const string& name, const std::vector<InputValue>& inputs,
                   int mode, int shift);
// iCustom(symbol, timeframe, name, inputs..., mode, shift)
template <class... A>
double iCustom(const string& symbol, Timeframe timeframe, const string& name, const A&... a) {
    static_assert(sizeof...(A) >= 2, "iCustom: the buffer number (mode) and the shift come last");
    std::vector<InputValue> values{ToInputValue(a)...};
    const int shift = static_cast<int>(std::get<long long>(values.back()));
    values.pop_back();
    const int mode = static_cast<int>(std::get<long long>(values.back()));
    values.pop_back();
    return CustomValue(symbol, timeframe.value, name, values, mode, shift);
}
#else
int CustomHandle(const string& symbol, int timeframe, const string& name, const std::vector<InputValue>& inputs);
template <class... A>
int iCustom(const string& symbol, Timeframe timeframe, const string& name, const A&... inputs) {
    return CustomHandle(symbol, timeframe.value, name, {ToInputValue(inputs)...});
}
int CopyBufferRange(int handle, int buffer, const CopyRange& range, Array<double>& dst);
inline int CopyBuffer(int handle, int buffer, int start_pos, int count, Array<double>& dst) {
    return CopyBufferRange(handle, buffer, {CopyRange::FromPosition, start_pos, count}, dst);
}
inline int CopyBuffer(int handle, int buffer, datetime start_time, int count, Array<double>& dst) {
    return CopyBufferRange(handle, buffer, {CopyRange::FromTime, start_time, count}, dst);
}
inline int CopyBuffer(int handle, int buffer, datetime start_time, datetime stop_time, Array<double>& dst) {
    return CopyBufferRange(handle, buffer, {CopyRange::BetweenTimes, start_time, stop_time}, dst);
}
int BarsCalculated(int handle);
bool IndicatorRelease(int handle);
#endif

// ---- timer ----
bool EventSetTimer(int seconds);
bool EventSetMillisecondTimer(int milliseconds);
void EventKillTimer();

// ---- objects ----
bool ObjectCreate(long_t chart_id, const string& name, ENUM_OBJECT type, int sub_window, datetime time1,
                  double price1, datetime time2 = 0, double price2 = 0, datetime time3 = 0, double price3 = 0);
#if MQL_VERSION == 4
bool ObjectCreate(const string& name, ENUM_OBJECT type, int sub_window, datetime time1, double price1,
                  datetime time2 = 0, double price2 = 0, datetime time3 = 0, double price3 = 0);
bool ObjectDelete(const string& name);
int ObjectFind(const string& name);
bool ObjectSetText(const string& name, const string& text, int font_size = 0, const string& font = kNull,
                   color text_color = clrNONE);
#endif
bool ObjectDelete(long_t chart_id, const string& name);
int ObjectFind(long_t chart_id, const string& name);
int ObjectsTotal(long_t chart_id, int sub_window = -1, int type = -1);
int ObjectsDeleteAll(long_t chart_id, int sub_window = -1, int type = -1);
int ObjectsDeleteAll(long_t chart_id, const string& prefix, int sub_window = -1, int type = -1);
string ObjectName(long_t chart_id, int pos, int sub_window = -1, int type = -1);
bool ObjectSetInteger(long_t chart_id, const string& name, ENUM_OBJECT_PROPERTY_INTEGER prop, long_t value);
bool ObjectSetInteger(long_t chart_id, const string& name, ENUM_OBJECT_PROPERTY_INTEGER prop, int modifier,
                      long_t value);
bool ObjectSetDouble(long_t chart_id, const string& name, ENUM_OBJECT_PROPERTY_DOUBLE prop, double value);
bool ObjectSetDouble(long_t chart_id, const string& name, ENUM_OBJECT_PROPERTY_DOUBLE prop, int modifier,
                     double value);
bool ObjectSetString(long_t chart_id, const string& name, ENUM_OBJECT_PROPERTY_STRING prop, const string& value);
long_t ObjectGetInteger(long_t chart_id, const string& name, ENUM_OBJECT_PROPERTY_INTEGER prop, int modifier = 0);
double ObjectGetDouble(long_t chart_id, const string& name, ENUM_OBJECT_PROPERTY_DOUBLE prop, int modifier = 0);
string ObjectGetString(long_t chart_id, const string& name, ENUM_OBJECT_PROPERTY_STRING prop, int modifier = 0);

// ---- trading: not modelled; every request is refused ----
#if MQL_VERSION == 4
inline constexpr int OP_BUY = 0, OP_SELL = 1, OP_BUYLIMIT = 2, OP_SELLLIMIT = 3, OP_BUYSTOP = 4, OP_SELLSTOP = 5;
int OrderSend(const string& symbol, int cmd, double volume, double price, int slippage, double stoploss,
              double takeprofit, const string& comment = kNull, int magic = 0, datetime expiration = 0,
              color arrow_color = clrNONE);
int OrdersTotal();
inline constexpr int SELECT_BY_POS = 0, SELECT_BY_TICKET = 1, MODE_TRADES = 0, MODE_HISTORY = 1;
// No order exists: selecting fails (4105), the order functions answer for none.
bool OrderSelect(int index, int select, int pool = MODE_TRADES);
string OrderSymbol();
int OrderMagicNumber();
int OrderType();
int OrderTicket();
double OrderLots();
bool OrderClose(int ticket, double lots, double price, int slippage, color arrow_color = clrNONE);
#else
enum ENUM_TRADE_REQUEST_ACTIONS { TRADE_ACTION_DEAL = 1, TRADE_ACTION_PENDING, TRADE_ACTION_SLTP,
                                  TRADE_ACTION_MODIFY, TRADE_ACTION_REMOVE, TRADE_ACTION_CLOSE_BY };
enum ENUM_ORDER_TYPE { ORDER_TYPE_BUY = 0, ORDER_TYPE_SELL };
enum ENUM_ORDER_TYPE_FILLING { ORDER_FILLING_FOK = 0, ORDER_FILLING_IOC, ORDER_FILLING_RETURN };
enum ENUM_ORDER_TYPE_TIME { ORDER_TIME_GTC = 0, ORDER_TIME_DAY, ORDER_TIME_SPECIFIED, ORDER_TIME_SPECIFIED_DAY };
struct MqlTradeRequest {
    ENUM_TRADE_REQUEST_ACTIONS action{};
    ulong magic = 0, order = 0;
    string symbol;
    double volume = 0, price = 0, stoplimit = 0, sl = 0, tp = 0;
    ulong deviation = 0;
    ENUM_ORDER_TYPE type{};
    ENUM_ORDER_TYPE_FILLING type_filling{};
    ENUM_ORDER_TYPE_TIME type_time{};
    datetime expiration = 0;
    string comment;
    ulong position = 0, position_by = 0;
};
inline constexpr uint TRADE_RETCODE_REQUOTE = 10004, TRADE_RETCODE_REJECT = 10006, TRADE_RETCODE_PLACED = 10008,
                      TRADE_RETCODE_DONE = 10009, TRADE_RETCODE_DONE_PARTIAL = 10010,
                      TRADE_RETCODE_CLIENT_DISABLES_AT = 10027;
enum ENUM_POSITION_TYPE { POSITION_TYPE_BUY = 0, POSITION_TYPE_SELL };
enum ENUM_POSITION_PROPERTY_INTEGER { POSITION_TICKET = 1500, POSITION_TIME, POSITION_TYPE, POSITION_MAGIC,
                                      POSITION_IDENTIFIER };
enum ENUM_POSITION_PROPERTY_DOUBLE { POSITION_VOLUME = 1600, POSITION_PRICE_OPEN, POSITION_SL, POSITION_TP,
                                     POSITION_PRICE_CURRENT, POSITION_PROFIT };
enum ENUM_POSITION_PROPERTY_STRING { POSITION_SYMBOL = 1700, POSITION_COMMENT };
// No position exists: every lookup fails (4753) and answers 0 or "".
ulong PositionGetTicket(int index);
bool PositionSelect(const string& symbol);
long_t PositionGetInteger(ENUM_POSITION_PROPERTY_INTEGER property);
double PositionGetDouble(ENUM_POSITION_PROPERTY_DOUBLE property);
string PositionGetString(ENUM_POSITION_PROPERTY_STRING property);
// Every member of a structure back to its initial value.
template <class T>
void ZeroMemory(T& value) {
    value = T{};
}
struct MqlTradeResult {
    uint retcode = 0;
    ulong deal = 0, order = 0;
    double volume = 0, price = 0, bid = 0, ask = 0;
    string comment;
};
bool OrderSend(MqlTradeRequest& request, MqlTradeResult& result);
int PositionsTotal();
int OrdersTotal();
#endif

}  // namespace mql
