// The kit's failure rules on a negative raw product: the raw layer returns
// it with its outputs written (KestrovaRawClusterFailed is false), the ND
// layer passes it up without writing (KestrovaClusterFailed is true). Each
// line printed is checked by the test.
#property strict

// The MQL4 kit's import file, from this folder.
#include "../../../../mql4/Include/Kestrova.mqh"

#define KC_COUNT 20

double Eurusd[KC_COUNT], Gbpusd[KC_COUNT], Usdchf[KC_COUNT], Usdjpy[KC_COUNT], Eurgbp[KC_COUNT];
double Eurchf[KC_COUNT], Eurjpy[KC_COUNT], Gbpchf[KC_COUNT], Gbpjpy[KC_COUNT], Chfjpy[KC_COUNT];
double Usd[KC_COUNT], Eur[KC_COUNT], Gbp[KC_COUNT], Chf[KC_COUNT], Jpy[KC_COUNT];

double Price(const int pair, const int bar)
{
   const double levels[10] = { 1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0 };
   return(levels[pair] * (1.0 + 0.01 * MathSin(0.7 * bar + pair)));
}

// Smooth pair-like prices, with EURUSD negated over its first six bars.
void Fill()
{
   for(int i = 0; i < KC_COUNT; i++)
   {
      Eurusd[i] = i < 6 ? -Price(0, i) : Price(0, i);
      Gbpusd[i] = Price(1, i);
      Usdchf[i] = Price(2, i);
      Usdjpy[i] = Price(3, i);
      Eurgbp[i] = Price(4, i);
      Eurchf[i] = Price(5, i);
      Eurjpy[i] = Price(6, i);
      Gbpchf[i] = Price(7, i);
      Gbpjpy[i] = Price(8, i);
      Chfjpy[i] = Price(9, i);
      Usd[i] = 7.0;
   }
}

void OnStart()
{
   Fill();
   const double raw = GetRawClusterIndexes(KC_COUNT, 0, 0.0, 1.0, Eurusd, Gbpusd, Usdchf, Usdjpy, Eurgbp, Eurchf,
                                           Eurjpy, Gbpchf, Gbpjpy, Chfjpy, Usd, Eur, Gbp, Chf, Jpy);
   Print("raw negative ", raw < 0.0, ", raw failed ", KestrovaRawClusterFailed(raw), ", written ", Usd[0] != 7.0);
   Fill();
   const double nd = GetNDClusterIndexes(KC_COUNT, 0, 0.0, 1.0, 0.0, 1.0, Eurusd, Gbpusd, Usdchf, Usdjpy, Eurgbp,
                                         Eurchf, Eurjpy, Gbpchf, Gbpjpy, Chfjpy, Usd, Eur, Gbp, Chf, Jpy);
   Print("nd same ", nd == raw, ", nd failed ", KestrovaClusterFailed(nd), ", written ", Usd[0] != 7.0);
}
