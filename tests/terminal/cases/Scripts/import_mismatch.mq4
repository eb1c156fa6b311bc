// Refused: the prototype of an import differs from the DLL's declaration
// (GetSmoothing takes count, mode, width, damping and the series).
#property strict

#import "Kestrova.dll"
int NormToHypTan(int start, int end, double &series[]);
int GetSmoothing(int count, double width, double damping, double &series[]);
#import

void OnStart()
{
   double s[];
   ArrayResize(s, 16);
   ArrayInitialize(s, 1.0);
   Print(GetSmoothing(16, 0.5, 0.02, s), " ", NormToHypTan(0, 16, s));
}
