//+------------------------------------------------------------------+
//| KestrovaDllInfo.mqh: which Kestrova.dll the terminal has loaded:  |
//| its file and the version in its version block, read with the      |
//| Windows API (MQL5: 64-bit handles).                               |
//+------------------------------------------------------------------+
#import "kernel32.dll"
long GetModuleHandleW(string moduleName);
int GetModuleFileNameW(long module, ushort &fileName[], int size);
#import "version.dll"
int GetFileVersionInfoSizeW(string fileName, int &handle);
int GetFileVersionInfoW(string fileName, int handle, int size, uchar &data[]);
#import

#include <KestrovaVersionBlock.mqh>

// A 64-bit terminal loads the 64-bit DLL, a 32-bit one the 32-bit DLL.
int KestrovaDllBits()
{
   return(_IsX64 ? 64 : 32);
}

// The loaded Kestrova.dll's file, or "" when it is not loaded.
string KestrovaDllFile()
{
   long module = GetModuleHandleW("Kestrova.dll");
   if(module == 0)
      return("");
   ushort name[];
   ArrayResize(name, 1024);
   int length = GetModuleFileNameW(module, name, 1024);
   return(length > 0 ? ShortArrayToString(name, 0, length) : "");
}

// "1.0.0.1", or why the version cannot be read.
string KestrovaDllVersion(const string file)
{
   if(file == "")
      return("(version unknown: Kestrova.dll is not loaded)");
   int ignored = 0;
   int size = GetFileVersionInfoSizeW(file, ignored);
   uchar block[];
   if(size <= 0 || ArrayResize(block, size) != size || GetFileVersionInfoW(file, 0, size, block) == 0)
      return("(version unknown: no version block)");
   return(KestrovaVersionFromBlock(block, size));
}
//+------------------------------------------------------------------+
