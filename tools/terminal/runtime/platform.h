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
// as a crash (status 7), named with the context set last.
void InstallCrashReport();

// What the program is doing, for a crash report ("inside Kestrova.dll
// GetSmoothing, called at ..."); null for nothing in particular. The text
// must live until it is replaced.
void SetCrashContext(const char* text);

// The harness's status is also written to a file the driver names, however
// the run ends: an exit code the harness did not choose (the system ended
// it after a fault no handler saw, as wine does with heap corruption) then
// reads as the crash it is, never as one of the harness's own statuses.
void OpenStatusFile(const std::string& path);
void WriteStatus(int status);
[[noreturn]] void ExitHarness(int status);

}  // namespace mql
