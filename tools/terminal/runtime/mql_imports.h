// #import: every imported function is a pointer resolved when the program
// loads (LoadLibrary/GetProcAddress on Windows, dlopen/dlsym natively) and
// called through the prototype's own type, with the Windows API convention
// on 32-bit Windows.
#pragma once

#include <source_location>
#include <string>
#include <vector>

#include "mql_types.h"

namespace mql {

#if defined(_WIN32)
using dll_char = wchar_t;
#else
using dll_char = char16_t;
#endif

struct ImportSlot {
    const char* module;  // as written in #import
    const char* name;
    const char* file;  // the prototype's MQL file and line
    int line;
    void** target;
};
void RegisterImport(const ImportSlot& slot);
// Checks, before a call, that the program may call DLLs (error 4017).
void CheckDllCall(const char* name);

template <class Fn>
struct Import {
    Fn fn = nullptr;
    Import(const char* module, const char* name, const char* file, int line) {
        RegisterImport({module, name, file, line, reinterpret_cast<void**>(&fn)});
    }
};

// One call of an imported function, for the messages: the function and
// the place in the program that called it.
struct DllCall {
    const char* module;
    const char* name;
    std::source_location where;
};
std::string DescribeCall(const DllCall& call);  // "Kestrova.dll GetSmoothing (called in 'file', line N)"

// While an imported function runs: a crash is reported as inside it, and
// its time counts to the seconds spent in DLLs (on this thread).
double SecondsInDlls();
class InDll {
public:
    explicit InDll(const DllCall& call);
    ~InDll();
    InDll(const InDll&) = delete;
    InDll& operator=(const InDll&) = delete;
};

// A DLL knows no array sizes: what it reads or writes outside an array
// corrupts the program's memory. So each array argument is checked before
// the call against the elements the call uses (`required`, the value of
// the parameter that gives its length; -1 when no table says), then passed
// as an exact-size copy between two guard zones. After the call the guards
// must be as they were (a write outside is reported as the crash it would
// cause, naming the import and the array) and the copy is written back
// unless the parameter is const.
constexpr int kDllGuard = 64;  // elements on each side
[[noreturn]] void DllArrayTooSmall(const DllCall& call, const char* param, int size, long long required,
                                   const char* verb);
[[noreturn]] void DllWroteOutside(const DllCall& call, const char* param, int size, long long element);

template <class T>
class DllArray {
public:
    DllArray(Array<T>& array, long long required, const char* param, const char* verb, const DllCall& call)
        : DllArray(static_cast<const Array<T>&>(array), required, param, verb, call) {
        target_ = &array;
    }
    DllArray(const Array<T>& array, long long required, const char* param, const char* verb, const DllCall& call)
        : call_(call), param_(param), size_(array.Size()) {
        if (required > size_) DllArrayTooSmall(call, param, size_, required, verb);
        if (size_ == 0) return;  // the DLL gets a null pointer, as it always has
        copy_.resize(static_cast<std::size_t>(size_ + 2 * kDllGuard));
        std::memset(static_cast<void*>(copy_.data()), kPattern, copy_.size() * sizeof(T));
        for (int i = 0; i < size_; ++i) copy_[static_cast<std::size_t>(kDllGuard + i)] = array.AtPhysical(i);
    }
    ~DllArray() {
        if (size_ == 0) return;
        const auto* bytes = reinterpret_cast<const unsigned char*>(copy_.data());
        const std::size_t guard = kDllGuard * sizeof(T), end = (kDllGuard + static_cast<std::size_t>(size_)) * sizeof(T);
        for (std::size_t b = 0; b < copy_.size() * sizeof(T); ++b) {
            if (b == guard) b = end;
            if (b < copy_.size() * sizeof(T) && bytes[b] != kPattern) {
                DllWroteOutside(call_, param_, size_, static_cast<long long>(b / sizeof(T)) - kDllGuard);
            }
        }
        if (target_)
            for (int i = 0; i < size_; ++i) target_->AtPhysical(i) = copy_[static_cast<std::size_t>(kDllGuard + i)];
    }
    DllArray(const DllArray&) = delete;
    DllArray& operator=(const DllArray&) = delete;
    T* Data() { return size_ == 0 ? nullptr : copy_.data() + kDllGuard; }

private:
    static constexpr unsigned char kPattern = 0xA5;
    DllCall call_;
    const char* param_;
    int size_;
    Array<T>* target_ = nullptr;
    std::vector<T> copy_;
};

// A string passed by value: a copy in the DLL's character type.
class WideText {
public:
    explicit WideText(const string& s);
    const dll_char* Data() const { return text_.c_str(); }

private:
    std::basic_string<dll_char> text_;
};

// A string passed by reference: the DLL may write into the buffer (within
// its length); the result is copied back after the call.
class WideRef {
public:
    explicit WideRef(string& s);
    ~WideRef();
    WideRef(const WideRef&) = delete;
    WideRef& operator=(const WideRef&) = delete;
    dll_char* Data() { return text_.data(); }

private:
    string& target_;
    std::basic_string<dll_char> text_;
};

string FromDllText(const dll_char* text);

}  // namespace mql
