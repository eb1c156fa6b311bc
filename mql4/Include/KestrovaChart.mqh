//+------------------------------------------------------------------+
//| KestrovaChart.mqh: the engine of the MQL4 sample indicators.      |
//|                                                                   |
//| Each closed chart bar shows what the layer gave on its own window |
//| of Count bars ending at that bar (the rolling exports, as the     |
//| tool's rolling history): computed for the history when the        |
//| indicator loads, in slices over several events, newest bars       |
//| first, then once per new bar. A bar is computed only where all    |
//| ten symbols have a usable bar at its open time, and the windows   |
//| are made of those shared bars, as the tool aligns its exports:    |
//| both give the same numbers.                                       |
//|                                                                   |
//| While a symbol's history is missing or loading, what is drawn     |
//| stays, the state is shown in a text object of the indicator's own |
//| and printed once, and a timer retries until the history is there. |
//|                                                                   |
//| This file holds what is MQL4's own: the chart and the other       |
//| symbols' bars through Time[], iBarShift (exact), iTime and the    |
//| errors of KestrovaHistory.mqh.                                    |
//+------------------------------------------------------------------+
#include <Kestrova.mqh>
#include <KestrovaCalls.mqh>
#include <KestrovaChartState.mqh>
#include <KestrovaHistory.mqh>

void KcBindBuffer(const int index, double &buffer[], const string label, const int width)
{
   SetIndexBuffer(index, buffer, INDICATOR_DATA);
   ArraySetAsSeries(buffer, true);
   SetIndexStyle(index, DRAW_LINE, STYLE_SOLID, width);
   SetIndexLabel(index, label);
   SetIndexEmptyValue(index, EMPTY_VALUE);
}

void KcSetShortName(const string name)
{
   IndicatorShortName(name);
   IndicatorDigits(4);
}

// The chart's bars now (the buffers follow at the next OnCalculate).
int KcCurrentBars()
{
   RefreshRates();
   return(Bars);
}

// The open time of chart bar `shift` (Time[] is always a series).
datetime KcChartTime(const int shift)
{
   return(Time[shift]);
}

// Time[] needs no copy; false when the chart's own bars are not there.
bool KcReadChart(const int bars, const bool reload)
{
   return(Bars >= bars && Time[0] > 0);
}

// Checks that every symbol has history. horizon: the earliest of the ten
// symbols' newest bar times (a bar is final once its symbol has a newer
// one); oldest: the latest of their oldest bar times. "" or what is wrong.
string KcReadHistoryBounds(datetime &horizon, datetime &oldest)
{
   horizon = 0;
   oldest = 0;
   for(int p = 0; p < 10; p++)
   {
      datetime newest, first;
      string state = KestrovaHistoryBounds(KcSymbols[p], (ENUM_TIMEFRAMES)_Period, newest, first);
      if(state != "")
         return(state);
      KcNewest[p] = newest;
      if(p == 0 || newest < horizon)
         horizon = newest;
      if(first > oldest)
         oldest = first;
   }
   return("");
}

// Gathers the shared bars among the chart bars newest ... oldest (shifts),
// then up to `extra` shared bars older than those, stopping where a
// symbol's history starts (oldestTime). Returns how many, oldest first, of
// which `targets` lie in newest ... oldest; -1 with a state when a symbol's
// history is not ready. A bar whose prices cannot be used, read from a
// history that is there (no history error, the bar at the chart bar's
// time), is a bar that symbol lacks.
int KcGather(const int newest, const int oldest, const int extra, const datetime oldestTime, int &targets,
             string &state)
{
   int bars = KcChartBars();
   double row[10];
   ArrayInitialize(row, 0.0);
   int n = 0;
   targets = 0;
   for(int s = newest; s < bars && (s <= oldest || n - targets < extra); s++)
   {
      datetime t = Time[s];
      if(t < oldestTime)
         break;
      bool shared = true;
      for(int p = 0; p < 10 && shared; p++)
      {
         string symbol = KcSymbols[p];
         ResetLastError();
         int k = iBarShift(symbol, _Period, t, true);
         bool found = (k >= 0 && iTime(symbol, _Period, k) == t);
         double open = 0.0, high = 0.0, low = 0.0, close = 0.0;
         if(found)
         {
            open = iOpen(symbol, _Period, k);
            high = iHigh(symbol, _Period, k);
            low = iLow(symbol, _Period, k);
            close = iClose(symbol, _Period, k);
         }
         if(KestrovaHistoryError(GetLastError()))
         {
            state = KestrovaLoadingText(symbol);
            return(-1);
         }
         if(!found)
            shared = false;  // the symbol has no bar at t: a gap
         else if(!KcUsableBar(open, high, low, close))
         {
            KcNoteBadBar(symbol, t);
            shared = false;
         }
         else
            row[p] = KestrovaBarPrice(Kc.price, open, high, low, close);
      }
      if(!shared)
         continue;
      KcStoreBar(n, s, t, row);
      n++;
      if(s <= oldest)
         targets++;
   }
   KcReverseBars(n);
   state = "";
   return(n);
}

#include <KestrovaChartUpdate.mqh>
//+------------------------------------------------------------------+
