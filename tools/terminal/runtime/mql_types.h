// The MQL value types in C++: string, datetime, color, the integer type
// names, NULL, and the arrays (dynamic, static, series-indexed, terminal
// owned). MQL_VERSION (4 or 5) selects the language's differences.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if !defined(MQL_VERSION) || (MQL_VERSION != 4 && MQL_VERSION != 5)
#error "MQL_VERSION must be 4 or 5"
#endif

// Imported DLL functions use the Windows API convention; on 64-bit Windows
// and natively there is only one convention.
#if defined(_WIN32) && !defined(_WIN64)
#define MQL_STDCALL __stdcall
#else
#define MQL_STDCALL
#endif

namespace mql {

using uchar = std::uint8_t;
using ushort = std::uint16_t;
using uint = std::uint32_t;
using ulong = std::uint64_t;
using long_t = std::int64_t;  // MQL's long is 64 bits on every platform

// A critical runtime error: the terminal stops the program at once.
class CriticalError : public std::runtime_error {
public:
    CriticalError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};
[[noreturn]] void Critical(int code, const std::string& what);

// MQL's NULL: 0 for numbers, the empty string, a null pointer.
struct NullType {
    template <class T>
        requires std::is_arithmetic_v<T>
    constexpr operator T() const { return T{}; }
    template <class T>
    constexpr operator T*() const { return nullptr; }
};
inline constexpr NullType kNull{};

// Seconds since 1970-01-01 00:00 (8 bytes). Packed, so that it may sit in a
// packed structure (MqlRates) at any address.
class __attribute__((packed)) datetime {
public:
    constexpr datetime() = default;
    template <std::integral I>
    constexpr datetime(I seconds) : value_(static_cast<long_t>(seconds)) {}
    constexpr datetime(NullType) {}
    constexpr operator long_t() const { return value_; }
    datetime& operator+=(long_t d) { value_ += d; return *this; }
    datetime& operator-=(long_t d) { value_ -= d; return *this; }
    datetime& operator++() { ++value_; return *this; }
    datetime& operator--() { --value_; return *this; }

private:
    long_t value_ = 0;
};

// 0x00BBGGRR; -1 is clrNONE. Packed, as datetime.
class __attribute__((packed)) color {
public:
    constexpr color() = default;
    template <std::integral I>
    constexpr color(I value) : value_(static_cast<int>(value)) {}
    constexpr color(NullType) {}
    constexpr operator int() const { return value_; }

private:
    int value_ = 0;
};

class string;
template <class T>
concept Arithmetic = std::is_arithmetic_v<T>;

// The text of a value as Print, Comment and string conversion write it.
std::string TextOf(double v);
std::string TextOf(datetime v);
std::string TextOf(color v);
inline std::string TextOf(bool v) { return v ? "true" : "false"; }
inline std::string TextOf(float v) { return TextOf(static_cast<double>(v)); }
template <std::integral I>
    requires(!std::same_as<I, bool>)
std::string TextOf(I v) {
    if constexpr (std::is_signed_v<I>) return std::to_string(static_cast<long long>(v));
    else return std::to_string(static_cast<unsigned long long>(v));
}
template <class E>
    requires std::is_enum_v<E>
std::string TextOf(E v) { return TextOf(static_cast<long long>(v)); }

// Text in UTF-8. MQL strings are UTF-16: lengths and positions agree for
// ASCII text only.
class string {
public:
    string() = default;
    string(const char* s) : text_(s ? s : "") {}
    string(std::string s) : text_(std::move(s)) {}
    string(NullType) {}
    // string s = x, (string)x: a number's text, as Print writes it (MQL
    // converts numbers to strings implicitly).
    template <class T>
        requires Arithmetic<T>
    string(T v) : text_(TextOf(v)) {}
    // double d = s, (int)s: the number the text starts with (implicit in
    // MQL too).
    template <class T>
        requires Arithmetic<T>
    operator T() const {
        if constexpr (std::is_floating_point_v<T>) return static_cast<T>(std::strtod(text_.c_str(), nullptr));
        else return static_cast<T>(std::strtoll(text_.c_str(), nullptr, 10));
    }

    const std::string& str() const { return text_; }
    const char* c_str() const { return text_.c_str(); }

    string& operator+=(const string& o) { text_ += o.text_; return *this; }
    string& operator+=(const char* o) { text_ += o; return *this; }
    template <class T>
        requires Arithmetic<T> || std::is_enum_v<T>
    string& operator+=(T v) { text_ += TextOf(v); return *this; }
    string& operator+=(datetime v) { text_ += TextOf(v); return *this; }
    string& operator+=(color v) { text_ += TextOf(v); return *this; }

    friend string operator+(const string& a, const string& b) { return string(a.text_ + b.text_); }
    template <class T>
        requires Arithmetic<T> || std::is_enum_v<T>
    friend string operator+(const string& a, T v) { return string(a.text_ + TextOf(v)); }
    template <class T>
        requires Arithmetic<T> || std::is_enum_v<T>
    friend string operator+(T v, const string& a) { return string(TextOf(v) + a.text_); }
    friend string operator+(const string& a, datetime v) { return string(a.text_ + TextOf(v)); }
    friend string operator+(datetime v, const string& a) { return string(TextOf(v) + a.text_); }
    friend string operator+(const string& a, color v) { return string(a.text_ + TextOf(v)); }
    friend string operator+(color v, const string& a) { return string(TextOf(v) + a.text_); }

    friend bool operator==(const string& a, const string& b) { return a.text_ == b.text_; }
    friend auto operator<=>(const string& a, const string& b) { return a.text_ <=> b.text_; }
    friend bool operator==(const string& a, NullType) { return a.text_.empty(); }

private:
    std::string text_;
};

inline std::string TextOf(const string& s) { return s.str(); }
inline std::string TextOf(const char* s) { return s; }

// ---- arrays ----

// A one-dimensional MQL array. Elements are stored oldest (index 0 without
// the series flag) first; the series flag only reverses indexing. Static
// arrays keep their size, terminal-owned arrays (indicator buffers,
// timeseries) are sized by the terminal only.
// An array index, with the place in the program that used it (for the
// message of an index out of range).
struct Index {
    template <class I>
        requires std::integral<I> || std::is_enum_v<I>
    Index(I v, std::source_location where = std::source_location::current())
        : value(static_cast<long long>(v)), at(where) {}
    long long value;
    std::source_location at;
};

template <class T>
class Array {
    struct Slot {
        T value{};
    };
    static_assert(sizeof(Slot) == sizeof(T));

public:
    Array() = default;
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    virtual ~Array() = default;

    T& operator[](Index i) { return slots_[Physical(i)].value; }
    const T& operator[](Index i) const { return slots_[Physical(i)].value; }

    int Size() const { return static_cast<int>(slots_.size()); }
    bool Series() const { return series_; }
    void SetSeries(bool on) const { series_ = on; }
    bool Fixed() const { return fixed_; }
    bool TerminalOwned() const { return terminalOwned_; }
    bool Timeseries() const { return timeseries_; }

    // What ArrayResize does: the new size or -1.
    int Resize(int size, int reserve) {
        if (size < 0) return -1;
        if (fixed_ || terminalOwned_) return size <= Size() ? size : -1;
        slots_.reserve(static_cast<std::size_t>(size) + static_cast<std::size_t>(std::max(reserve, 0)));
        slots_.resize(static_cast<std::size_t>(size));
        return size;
    }
    void Free() {
        if (!fixed_ && !terminalOwned_) slots_.clear();
    }

    // Physical element p (0 = first in memory).
    T& AtPhysical(int p) { return slots_[static_cast<std::size_t>(p)].value; }
    const T& AtPhysical(int p) const { return slots_[static_cast<std::size_t>(p)].value; }
    // The address a DLL receives: the first physical element.
    T* DllData() { return slots_.empty() ? nullptr : &slots_.front().value; }
    const T* DllData() const { return slots_.empty() ? nullptr : &slots_.front().value; }

    // For the terminal: buffers and timeseries.
    void MakeTerminalOwned(bool timeseries) { terminalOwned_ = true; timeseries_ = timeseries; }
    void TerminalResize(int size, const T& fill) { slots_.resize(static_cast<std::size_t>(size), Slot{fill}); }
    void TerminalAssign(int size, const T& fill) { slots_.assign(static_cast<std::size_t>(size), Slot{fill}); }

protected:
    void MakeFixed(int size) {
        slots_.resize(static_cast<std::size_t>(size));
        fixed_ = true;
    }

private:
    std::size_t Physical(const Index& index) const {
        const long long i = index.value;
        const long long n = static_cast<long long>(slots_.size());
        if (i < 0 || i >= n) {
            Critical(4002, std::string("array out of range in '") + index.at.file_name() + "' (line " +
                               std::to_string(index.at.line()) + "): index " + std::to_string(i) +
                               " of an array of " + std::to_string(n) + " elements");
        }
        return static_cast<std::size_t>(series_ ? n - 1 - i : i);
    }

    std::vector<Slot> slots_;
    mutable bool series_ = false;
    bool fixed_ = false;
    bool terminalOwned_ = false;
    bool timeseries_ = false;
};

// `T name[N]`, optionally with an initialiser list; missing elements are 0.
template <class T, long long N>
class StaticArray : public Array<T> {
    static_assert(N > 0, "array size must be positive");

public:
    StaticArray() { this->MakeFixed(static_cast<int>(N)); }
    StaticArray(std::initializer_list<T> values) {
        static_assert(N <= std::numeric_limits<int>::max());
        this->MakeFixed(static_cast<int>(N));
        if (values.size() > static_cast<std::size_t>(N)) Critical(4002, "too many initializers for the array");
        int i = 0;
        for (const T& v : values) this->AtPhysical(i++) = v;
    }
};

}  // namespace mql
