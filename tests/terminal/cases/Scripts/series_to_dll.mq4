// Refused: a predefined series passed to a DLL's non-const array
// reference (the terminal's series are constant to the program).
#property strict
#import "Kestrova.dll"
int NormToHypTan(int start, int end, double &series[]);
#import
void OnStart()
  {
   Print(NormToHypTan(0, 10, Close));
  }
