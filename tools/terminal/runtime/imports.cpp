// Resolves the #import prototypes of every linked program against the real
// libraries: LoadLibraryW/GetProcAddress on Windows, dlopen/dlsym natively.
#include <chrono>
#include <cstdio>
#include <map>

#include "platform.h"
#include "mql_imports.h"
#include "terminal.h"

namespace mql {

namespace {

std::vector<ImportSlot>& Slots() {
    static std::vector<ImportSlot> slots;
    return slots;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// "Kestrova.dll" and "Kestrova" name the same module.
std::string ModuleKey(const std::string& module) {
    std::string k = Lower(module);
    if (k.size() > 4 && k.substr(k.size() - 4) == ".dll") k.resize(k.size() - 4);
    return k;
}

struct Library {
    void* handle = nullptr;
    std::string error;
};

Library Open(const std::string& path) {
    Library lib;
    lib.handle = OpenLibrary(path, lib.error);
    return lib;
}

#if !defined(_WIN32)
// Natively there is no Windows. The few Windows API functions a program
// calls to learn which DLL it loaded answer from the harness's mappings
// (handle i + 1 is mapping i), and a native library carries no Windows
// version block. Handles are passed and returned in 32 bits, so that the
// MQL4 (int) and MQL5 (long) prototypes both read them.
std::vector<DllMapping>& Mapped() {
    static std::vector<DllMapping> mapped;
    return mapped;
}

std::string Narrow(const char16_t* text) {
    std::string s;
    for (; text && *text; ++text) s += static_cast<char>(*text < 0x80 ? *text : '?');
    return s;
}

int StandInGetModuleHandleW(const char16_t* name) {
    const std::vector<DllMapping>& mapped = Mapped();
    for (std::size_t i = 0; i < mapped.size(); ++i)
        if (ModuleKey(mapped[i].module) == ModuleKey(Narrow(name))) return static_cast<int>(i + 1);
    return 0;
}

int StandInGetModuleFileNameW(int module, char16_t* out, int size) {
    const std::vector<DllMapping>& mapped = Mapped();
    if (module < 1 || static_cast<std::size_t>(module) > mapped.size() || size <= 0) return 0;
    const std::string& path = mapped[static_cast<std::size_t>(module - 1)].path;
    int n = 0;
    for (; n < size - 1 && n < static_cast<int>(path.size()); ++n)
        out[n] = static_cast<char16_t>(static_cast<unsigned char>(path[static_cast<std::size_t>(n)]));
    out[n] = 0;
    return n;
}

int StandInGetFileVersionInfoSizeW(const char16_t*, int* handle) {
    if (handle) *handle = 0;
    return 0;
}

int StandInGetFileVersionInfoW(const char16_t*, int, int, unsigned char*) { return 0; }

// The stand-in for `name` of a Windows system module, or null.
void* StandIn(const std::string& key, const char* name) {
    const std::string n = name;
    if (key == "kernel32" && n == "GetModuleHandleW") return reinterpret_cast<void*>(&StandInGetModuleHandleW);
    if (key == "kernel32" && n == "GetModuleFileNameW") return reinterpret_cast<void*>(&StandInGetModuleFileNameW);
    if (key == "version" && n == "GetFileVersionInfoSizeW")
        return reinterpret_cast<void*>(&StandInGetFileVersionInfoSizeW);
    if (key == "version" && n == "GetFileVersionInfoW") return reinterpret_cast<void*>(&StandInGetFileVersionInfoW);
    return nullptr;
}

bool IsStandInModule(const std::string& key) { return key == "kernel32" || key == "version"; }
#endif

}  // namespace

void RegisterImport(const ImportSlot& slot) { Slots().push_back(slot); }

std::string DescribeCall(const DllCall& call) {
    return std::string(call.module) + " " + call.name + " (called in '" + call.where.file_name() + "', line " +
           std::to_string(call.where.line()) + ")";
}

namespace {
thread_local std::string tCrashContext;
thread_local std::chrono::steady_clock::time_point tEntered;
thread_local double tSecondsInDlls = 0.0;
}  // namespace

InDll::InDll(const DllCall& call) {
    tCrashContext = "inside " + DescribeCall(call);
    SetCrashContext(tCrashContext.c_str());
    tEntered = std::chrono::steady_clock::now();
}
InDll::~InDll() {
    tSecondsInDlls += std::chrono::duration<double>(std::chrono::steady_clock::now() - tEntered).count();
    SetCrashContext(nullptr);
}

double SecondsInDlls() { return tSecondsInDlls; }

void DllArrayTooSmall(const DllCall& call, const char* param, int size, long long required, const char* verb) {
    Critical(4002, std::string("array too small for ") + DescribeCall(call) + ": " + param + " has " +
                       std::to_string(size) + " elements, the call " + verb + " " + std::to_string(required));
}

void DllWroteOutside(const DllCall& call, const char* param, int size, long long element) {
    std::fflush(stdout);
    std::fprintf(stderr, "\nmql-terminal: crashed: %s wrote outside %s (%d elements): element %lld\n",
                 DescribeCall(call).c_str(), param, size, element);
    ExitHarness(7);
}

void CheckDllCall(const char* name) {
    if (!TheMarket().dllsAllowed) Critical(4017, std::string("DLL calls are not allowed: ") + name);
}

bool ResolveImports(const std::vector<DllMapping>& mappings) {
    std::map<std::string, Library> open;
    bool ok = true;
#if !defined(_WIN32)
    Mapped() = mappings;
#endif
    for (const ImportSlot& slot : Slots()) {
        const std::string key = ModuleKey(slot.module);
#if !defined(_WIN32)
        if (IsStandInModule(key)) {
            *slot.target = StandIn(key, slot.name);
            if (!*slot.target) {
                std::fprintf(stderr, "%s:%d: %s has no native stand-in for %s\n", slot.file, slot.line, slot.module,
                             slot.name);
                ok = false;
            }
            continue;
        }
#endif
        auto it = open.find(key);
        if (it == open.end()) {
            std::string path = slot.module;  // the system's search, as the terminal's last resort
            for (const auto& m : mappings)
                if (ModuleKey(m.module) == key) path = m.path;
            it = open.emplace(key, Open(path)).first;
            if (!it->second.handle) {
                std::fprintf(stderr, "%s:%d: cannot load %s (%s): %s\n", slot.file, slot.line, slot.module,
                             path.c_str(), it->second.error.c_str());
            }
        }
        if (!it->second.handle) {
            ok = false;
            continue;
        }
        void* f = FindExport(it->second.handle, slot.name);
        if (!f) {
            std::fprintf(stderr, "%s:%d: %s has no export named %s\n", slot.file, slot.line, slot.module, slot.name);
            ok = false;
            continue;
        }
        *slot.target = f;
    }
    return ok;
}

namespace {
std::basic_string<dll_char> Widen(const std::string& s) {
    std::basic_string<dll_char> w;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned cp = c;
        std::size_t n = 1;
        if (c >= 0xE0 && i + 2 < s.size()) cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu), n = 3;
        else if (c >= 0xC0 && i + 1 < s.size()) cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu), n = 2;
        w += static_cast<dll_char>(cp);
        i += n;
    }
    return w;
}
}  // namespace

WideText::WideText(const string& s) : text_(Widen(s.str())) {}
WideRef::WideRef(string& s) : target_(s), text_(Widen(s.str())) {}
WideRef::~WideRef() { target_ = FromDllText(text_.c_str()); }

string FromDllText(const dll_char* text) {
    std::string s;
    for (; text && *text; ++text) {
        const unsigned cp = static_cast<unsigned>(*text) & 0xFFFFu;
        if (cp < 0x80) s += static_cast<char>(cp);
        else if (cp < 0x800) s += static_cast<char>(0xC0 | (cp >> 6)), s += static_cast<char>(0x80 | (cp & 0x3F));
        else {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return string(s);
}

}  // namespace mql
