// #import: every imported function is a pointer resolved when the program
// loads (LoadLibrary/GetProcAddress on Windows, dlopen/dlsym natively) and
// called through the prototype's own type, with the Windows API convention
// on 32-bit Windows.
#pragma once

#include <string>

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
