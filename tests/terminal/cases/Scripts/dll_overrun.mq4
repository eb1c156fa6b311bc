// A call that writes one element past its array: the DLL rewrites
// series[0 ... end-1], and series holds end-1 elements.
#property strict
#import "Kestrova.dll"
int NormToHypTan(int start, int end, double &series[]);
#import
void OnStart()
  {
   double series[10];
   ArrayInitialize(series, 0.5);
   int status = NormToHypTan(0, 11, series);
   Print("status ", status);
  }
