#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>

#if defined(_WIN32)
#include <io.h>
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
const char* volatile gContext = nullptr;
int gStatusFile = -1;

// Signal-safe writes: no allocation, no locks.
void WriteText(int fd, const char* text) {
    if (fd < 0 || !text) return;
    std::size_t n = 0;
    while (text[n]) ++n;
#if defined(_WIN32)
    (void)!_write(fd, text, static_cast<unsigned>(n));
#else
    (void)!write(fd, text, n);
#endif
}

void WriteStatusNow(int status) {
    const char digit[3] = {static_cast<char>('0' + status % 10), '\n', 0};
    WriteText(gStatusFile, digit);
}

[[noreturn]] void ExitNow(int status) {
    WriteStatusNow(status);
#if defined(_WIN32)
    std::_Exit(status);
#else
    _exit(status);
#endif
}

[[noreturn]] void ReportCrash(const char* what) {
    WriteText(2, "\nmql-terminal: crashed");
    if (gContext) {
        WriteText(2, " ");
        WriteText(2, gContext);
    }
    WriteText(2, ": ");
    WriteText(2, what);
    WriteText(2, "\n");
    ExitNow(7);
}

#if defined(_WIN32)
LONG WINAPI Report(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    std::fflush(stdout);
    if (code == EXCEPTION_INT_DIVIDE_BY_ZERO) {
        WriteText(2, kZeroDivide);
        ExitNow(6);
    }
    static char text[64];
    std::snprintf(text, sizeof text, "exception 0x%08lx at %p", static_cast<unsigned long>(code),
                  info->ExceptionRecord->ExceptionAddress);
    ReportCrash(text);
}
#else
void Report(int signal) {
    if (signal == SIGFPE) {
        WriteText(2, kZeroDivide);
        ExitNow(6);
    }
    ReportCrash(signal == SIGSEGV ? "segmentation fault" : signal == SIGBUS ? "bus error" : "illegal instruction");
}
#endif
}  // namespace

void SetCrashContext(const char* text) { gContext = text; }

void OpenStatusFile(const std::string& path) {
#if defined(_WIN32)
    gStatusFile = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0644);
#else
    gStatusFile = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
#endif
}

void WriteStatus(int status) { WriteStatusNow(status); }

void ExitHarness(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    ExitNow(status);
}

void InstallCrashReport() {
#if defined(_WIN32)
    SetUnhandledExceptionFilter(Report);
#else
    for (int s : {SIGFPE, SIGSEGV, SIGBUS, SIGILL}) signal(s, Report);
#endif
}

}  // namespace mql
