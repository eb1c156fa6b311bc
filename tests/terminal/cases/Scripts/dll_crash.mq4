// A call the DLL does not survive: an empty array passes a null pointer,
// which strlen reads. (Windows only: msvcrt.dll is the system's.)
#property strict
#import "msvcrt.dll"
int strlen(uchar &text[]);
#import
void OnStart()
  {
   uchar text[];
   Print("length ", strlen(text));
  }
