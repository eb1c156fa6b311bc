// Entry point of Kestrova.dll. The library has nothing to set up or release
// at load or unload, and nothing per thread, so every reason is accepted as
// it comes and every load succeeds.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
