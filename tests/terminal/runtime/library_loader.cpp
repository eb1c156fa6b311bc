/*
 * Opens shared libraries and finds their functions through the Windows loader or dlopen and dlsym,
 * behind one interface. RTLD_NOW binds a library's undefined functions while it is opened, so a
 * missing dependency is reported there and not at a later call.
 */
#include "library_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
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

}  // namespace mql
