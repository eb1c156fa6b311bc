// The export list, the public header and the built library agree: every
// listed export is declared with exactly the listed types and is found by
// name in the loaded library.
#include <gtest/gtest.h>

#include <type_traits>

#include "kestrova.h"
#include "kestrova_export_table.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#define KESTROVA_CHECK_DECLARATION(ordinal, name, result, params, count, stack) \
    static_assert(std::is_same_v<decltype(&::name), result(KESTROVA_CALL*) params>,     \
                  #name " is declared differently in kestrova.h and the export list");
KESTROVA_EXPORT_TABLE(KESTROVA_CHECK_DECLARATION)

namespace {

void* FindExport(const char* name) {
#ifdef _WIN32
    HMODULE module = GetModuleHandleA("Kestrova.dll");
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
#else
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&::NormRange), &info)) return nullptr;
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* symbol = dlsym(handle, name);
    dlclose(handle);
    return symbol;
#endif
}

TEST(Exports, EveryListedNameResolvesToTheFunctionTheHeaderDeclares) {
#define KESTROVA_CHECK_RESOLVES(ordinal, name, result, params, count, stack) \
    EXPECT_EQ(FindExport(#name), reinterpret_cast<void*>(&::name)) << #name;
    KESTROVA_EXPORT_TABLE(KESTROVA_CHECK_RESOLVES)
}

}  // namespace
