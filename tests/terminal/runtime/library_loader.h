// Loading a library and finding its exports, kept apart from the MQL names
// (windows.h defines macros that clash with them).
#pragma once

#include <string>

namespace mql {

// The library's handle, or null with `error` set.
void* OpenLibrary(const std::string& path, std::string& error);
void* FindExport(void* library, const char* name);

}  // namespace mql
