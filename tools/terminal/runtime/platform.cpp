#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace mql {

void* OpenLibrary(const std::string& path, std::string& error) {
#if defined(_WIN32)
    const std::wstring wide(path.begin(), path.end());
    HMODULE library = LoadLibraryW(wide.c_str());
    if (!library) error = "LoadLibrary failed with Windows error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(library);
#else
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) error = dlerror();
    return library;
#endif
}

void* FindExport(void* library, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
#else
    return dlsym(library, name);
#endif
}

namespace {
constexpr char kZeroDivide[] = "\nmql-terminal: critical error 4013: zero divide (or an arithmetic fault in a DLL)\n";
#if defined(_WIN32)
LONG WINAPI Report(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    std::fflush(stdout);
    if (code == EXCEPTION_INT_DIVIDE_BY_ZERO) {
        std::fputs(kZeroDivide, stderr);
        std::_Exit(6);
    }
    std::fprintf(stderr, "\nmql-terminal: crashed: exception 0x%08lx at %p\n", static_cast<unsigned long>(code),
                 info->ExceptionRecord->ExceptionAddress);
    std::_Exit(7);
}
#else
void Report(int signal) {
    if (signal == SIGFPE) {
        (void)!write(2, kZeroDivide, sizeof kZeroDivide - 1);
        _exit(6);
    }
    const char* text = signal == SIGSEGV ? "\nmql-terminal: crashed: segmentation fault\n"
                     : signal == SIGBUS  ? "\nmql-terminal: crashed: bus error\n"
                                         : "\nmql-terminal: crashed: illegal instruction\n";
    (void)!write(2, text, std::char_traits<char>::length(text));
    _exit(7);
}
#endif
}  // namespace

void InstallCrashReport() {
#if defined(_WIN32)
    SetUnhandledExceptionFilter(Report);
#else
    for (int s : {SIGFPE, SIGSEGV, SIGBUS, SIGILL}) signal(s, Report);
#endif
}

}  // namespace mql
