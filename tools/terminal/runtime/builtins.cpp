// The built-ins that need no terminal state: text, formatting, conversions,
// time and the input values.
#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdlib>
#include <random>

#include "mql_builtins.h"

namespace mql {

namespace {

// Days since 1970-01-01 of a civil date and back (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? static_cast<unsigned>(-3) : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

MqlDateTime CivilOf(long long t) {
    long long days = t / 86400, secs = t % 86400;
    if (secs < 0) secs += 86400, --days;
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    MqlDateTime r{};
    r.year = static_cast<int>(y + (m <= 2));
    r.mon = static_cast<int>(m);
    r.day = static_cast<int>(d);
    r.hour = static_cast<int>(secs / 3600);
    r.min = static_cast<int>(secs % 3600 / 60);
    r.sec = static_cast<int>(secs % 60);
    r.day_of_week = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    r.day_of_year = static_cast<int>(days - DaysFromCivil(r.year, 1, 1));
    return r;
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

}  // namespace

// Print writes doubles with up to 16 significant digits.
std::string TextOf(double v) { return Printf("%.16g", v); }
std::string TextOf(datetime v) { return TimeToString(v, TIME_DATE | TIME_SECONDS).str(); }
std::string TextOf(color v) {
    const int c = v;
    if (c < 0) return "clrNONE";
    return Printf("%d,%d,%d", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

long long InputAsInteger(const InputValue& v) {
    if (const auto* i = std::get_if<long long>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return static_cast<long long>(*d);
    const std::string& s = std::get<std::string>(v);
    if (s == "true") return 1;
    if (s == "false") return 0;
    char* end = nullptr;
    const long long r = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0') throw std::invalid_argument("'" + s + "' is not an integer");
    return r;
}
double InputAsDouble(const InputValue& v) {
    if (const auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    const std::string& s = std::get<std::string>(v);
    char* end = nullptr;
    const double r = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0') throw std::invalid_argument("'" + s + "' is not a number");
    return r;
}
std::string InputAsText(const InputValue& v) {
    if (const auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return Printf("%.17g", *d);
    return std::get<std::string>(v);
}

// ---- formatting ----
std::string FormatText(const string& formatText, const std::vector<FormatArg>& args) {
    const std::string& f = formatText.str();
    std::string out;
    std::size_t next = 0;
    auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
    auto asInt = [](const FormatArg* a) -> long long {
        if (!a) return 0;
        if (const auto* i = std::get_if<long long>(a)) return *i;
        if (const auto* u = std::get_if<unsigned long long>(a)) return static_cast<long long>(*u);
        if (const auto* d = std::get_if<double>(a)) return static_cast<long long>(*d);
        return std::atoll(std::get<std::string>(*a).c_str());
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::string directive = "%";
        std::size_t j = i + 1;
        // A width or precision: '*' takes it from the arguments, else digits.
        auto appendNumber = [&] {
            if (j < f.size() && f[j] == '*') directive += std::to_string(asInt(take())), ++j;
            while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) directive += f[j++];
        };
        while (j < f.size() && std::strchr("-+ 0#", f[j])) directive += f[j++];
        appendNumber();
        if (j < f.size() && f[j] == '.') {
            directive += f[j++];
            appendNumber();
        }
        // Length modifiers: the argument's own type decides.
        while (j < f.size() && std::strchr("hlIL36", f[j]) &&
               !(f[j] == '3' && (j + 1 >= f.size() || f[j + 1] != '2')) &&
               !(f[j] == '6' && (j + 1 >= f.size() || f[j + 1] != '4')))
            ++j;
        if (j >= f.size()) {
            out += directive;
            break;
        }
        const char type = f[j];
        const FormatArg* a = take();
        if (std::strchr("diouxXc", type)) {
            const long long v = asInt(a);
            out += type == 'c' ? std::string(1, static_cast<char>(v))
                 : std::strchr("di", type) ? Printf((directive + "lld").c_str(), v)
                                          : Printf((directive + "ll" + type).c_str(), static_cast<unsigned long long>(v));
        } else if (std::strchr("eEfgGaA", type)) {
            double v = 0.0;
            if (a) {
                if (const auto* d = std::get_if<double>(a)) v = *d;
                else v = static_cast<double>(asInt(a));
            }
            out += Printf((directive + type).c_str(), v);
        } else if (type == 's' || type == 'S') {
            std::string v;
            if (a) {
                if (const auto* s = std::get_if<std::string>(a)) v = *s;
                else if (const auto* d = std::get_if<double>(a)) v = TextOf(*d);
                else v = std::to_string(asInt(a));
            }
            out += Printf((directive + "s").c_str(), v.c_str());
        } else {
            out += directive + type;
        }
        i = j;
    }
    return out;
}

// ---- conversions ----
string DoubleToString(double value, int digits) {
    if (digits >= 0 && digits <= 16) return string(Printf("%.*f", digits, value));
    if (digits < 0 && digits >= -16) return string(Printf("%.*e", -digits, value));
    return string(Printf("%.8f", value));
}
string IntegerToString(long_t number, int str_len, ushort fill_symbol) {
    std::string s = std::to_string(number);
    if (str_len > 0 && static_cast<int>(s.size()) < str_len)
        s.insert(0, static_cast<std::size_t>(str_len) - s.size(), static_cast<char>(fill_symbol));
    return string(s);
}
string CharToString(uchar char_code) { return string(std::string(1, static_cast<char>(char_code))); }
string ShortToString(ushort char_code) {
    std::string s;
    if (char_code < 0x80) s += static_cast<char>(char_code);
    else if (char_code < 0x800) {
        s += static_cast<char>(0xC0 | (char_code >> 6));
        s += static_cast<char>(0x80 | (char_code & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (char_code >> 12));
        s += static_cast<char>(0x80 | ((char_code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (char_code & 0x3F));
    }
    return string(s);
}
string ColorToString(color value, bool) { return string(TextOf(value)); }
double StringToDouble(const string& value) { return std::strtod(value.c_str(), nullptr); }
long_t StringToInteger(const string& value) { return std::strtoll(value.c_str(), nullptr, 10); }
string TimeToString(datetime value, int mode) {
    const MqlDateTime t = CivilOf(value);
    std::string s;
    if (mode & TIME_DATE) s = Printf("%04d.%02d.%02d", t.year, t.mon, t.day);
    if (mode & (TIME_MINUTES | TIME_SECONDS)) {
        if (!s.empty()) s += ' ';
        s += (mode & TIME_SECONDS) ? Printf("%02d:%02d:%02d", t.hour, t.min, t.sec) : Printf("%02d:%02d", t.hour, t.min);
    }
    return string(s);
}
datetime StringToTime(const string& value) {
    int y = 1970, mo = 1, d = 1, h = 0, mi = 0, se = 0;
    const int n = std::sscanf(value.c_str(), "%d.%d.%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se);
    if (n < 3) return 0;
    return DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + se;
}
double NormalizeDouble(double value, int digits) {
    digits = std::clamp(digits, 0, 8);
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}
#if MQL_VERSION == 4
string DoubleToStr(double value, int digits) { return DoubleToString(value, std::clamp(digits, 0, 8)); }
double StrToDouble(const string& value) { return StringToDouble(value); }
int StrToInteger(const string& value) { return static_cast<int>(StringToInteger(value)); }
string TimeToStr(datetime value, int mode) { return TimeToString(value, mode); }
datetime StrToTime(const string& value) { return StringToTime(value); }
#endif
bool TimeToStruct(datetime value, MqlDateTime& parts) {
    parts = CivilOf(value);
    return true;
}
datetime StructToTime(MqlDateTime& p) {
    return DaysFromCivil(p.year, static_cast<unsigned>(p.mon), static_cast<unsigned>(p.day)) * 86400 +
           p.hour * 3600 + p.min * 60 + p.sec;
}

// ---- strings ----
int StringLen(const string& s) { return static_cast<int>(s.str().size()); }
string StringSubstr(const string& s, int start, int length) {
    const std::string& t = s.str();
    if (start < 0 || start >= static_cast<int>(t.size())) return string("");
    return string(length < 0 ? t.substr(static_cast<std::size_t>(start))
                             : t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}
int StringFind(const string& s, const string& match, int start) {
    if (start < 0) start = 0;
    const std::size_t p = s.str().find(match.str(), static_cast<std::size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}
ushort StringGetCharacter(const string& s, int pos) {
    if (pos < 0 || pos >= StringLen(s)) return 0;
    return static_cast<unsigned char>(s.str()[static_cast<std::size_t>(pos)]);
}
bool StringToUpper(string& s) {
    std::string t = s.str();
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s = string(t);
    return true;
}
bool StringToLower(string& s) {
    std::string t = s.str();
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    s = string(t);
    return true;
}
int StringReplace(string& s, const string& find, const string& replacement) {
    if (find.str().empty()) return 0;
    std::string t = s.str();
    int n = 0;
    for (std::size_t p = t.find(find.str()); p != std::string::npos; p = t.find(find.str(), p + replacement.str().size())) {
        t.replace(p, find.str().size(), replacement.str());
        ++n;
    }
    s = string(t);
    return n;
}
int StringSplit(const string& s, ushort separator, Array<string>& result) {
    std::vector<std::string> parts;
    const std::string& t = s.str();
    std::size_t start = 0;
    if (!t.empty()) {
        for (;;) {
            const std::size_t p = t.find(static_cast<char>(separator), start);
            parts.push_back(t.substr(start, p == std::string::npos ? std::string::npos : p - start));
            if (p == std::string::npos) break;
            start = p + 1;
        }
    }
    result.Resize(static_cast<int>(parts.size()), 0);
    for (std::size_t i = 0; i < parts.size(); ++i) result.AtPhysical(static_cast<int>(i)) = string(parts[i]);
    return static_cast<int>(parts.size());
}
int StringCompare(const string& a, const string& b, bool case_sensitive) {
    std::string x = a.str(), y = b.str();
    if (!case_sensitive) {
        for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return x < y ? -1 : x > y ? 1 : 0;
}
bool StringAdd(string& s, const string& add) {
    s += add;
    return true;
}
int StringToCharArray(const string& s, Array<uchar>& array, int start, int count) {
    const std::string& t = s.str();
    const int n = count < 0 ? static_cast<int>(t.size()) + 1 : count;
    if (ArrayIsDynamic(array) && array.Size() < start + n) array.Resize(start + n, 0);
    int copied = 0;
    for (int i = 0; i < n && start + i < array.Size(); ++i, ++copied)
        array[start + i] = i < static_cast<int>(t.size()) ? static_cast<uchar>(t[static_cast<std::size_t>(i)]) : 0;
    return copied;
}
string CharArrayToString(const Array<uchar>& array, int start, int count) {
    std::string t;
    const int end = count < 0 ? array.Size() : std::min(array.Size(), start + count);
    for (int i = start; i < end && array[i] != 0; ++i) t += static_cast<char>(array[i]);
    return string(t);
}
string ShortArrayToString(const Array<ushort>& array, int start, int count) {
    std::string t;
    const int end = count < 0 ? array.Size() : std::min(array.Size(), start + count);
    for (int i = start; i < end && array[i] != 0; ++i) t += ShortToString(array[i]).str();
    return string(t);
}
namespace {
std::string TrimLeft(const std::string& t) {
    const std::size_t p = t.find_first_not_of(" \t\r\n");
    return p == std::string::npos ? std::string() : t.substr(p);
}
std::string TrimRight(const std::string& t) {
    const std::size_t p = t.find_last_not_of(" \t\r\n");
    return p == std::string::npos ? std::string() : t.substr(0, p + 1);
}
}  // namespace
#if MQL_VERSION == 4
string StringTrimLeft(const string& s) { return string(TrimLeft(s.str())); }
string StringTrimRight(const string& s) { return string(TrimRight(s.str())); }
#else
int StringTrimLeft(string& s) {
    const int before = StringLen(s);
    s = string(TrimLeft(s.str()));
    return before - StringLen(s);
}
int StringTrimRight(string& s) {
    const int before = StringLen(s);
    s = string(TrimRight(s.str()));
    return before - StringLen(s);
}
#endif

// ---- maths and clocks ----
namespace {
std::minstd_rand& Random() {
    static thread_local std::minstd_rand generator(1);
    return generator;
}
}  // namespace
int MathRand() { return static_cast<int>(Random()() % 32768u); }
void MathSrand(int seed) { Random().seed(static_cast<unsigned>(seed)); }
uint GetTickCount() {
    using namespace std::chrono;
    return static_cast<uint>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
ulong GetMicrosecondCount() {
    using namespace std::chrono;
    return static_cast<ulong>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace mql
