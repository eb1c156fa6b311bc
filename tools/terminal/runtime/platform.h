// What differs between Windows and Linux: loading a library and finding its
// exports, and reporting a crash. Kept apart from the MQL names (windows.h
// defines macros that clash with them).
#pragma once

#include <string>

namespace mql {

// The library's handle, or null with `error` set.
void* OpenLibrary(const std::string& path, std::string& error);
void* FindExport(void* library, const char* name);

// A fault the program does not survive ends the run with a message: an
// integer division by zero as MQL's critical error (status 6), anything else
// as a crash (status 7).
void InstallCrashReport();

}  // namespace mql
