// Runs but cannot load: the DLL has no such export.
#property strict

#import "Kestrova.dll"
int GetSmoothingEverywhere(int count, double &series[]);
#import

void OnStart()
{
   double s[];
   ArrayResize(s, 16);
   Print(GetSmoothingEverywhere(16, s));
}
