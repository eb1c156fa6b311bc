//+------------------------------------------------------------------+
//| KestrovaChart.mqh: the engine of the MQL5 sample indicators.      |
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
//| This file holds what is MQL5's own: the chart's bar times through |
//| CopyTime, the other symbols through SERIES_SYNCHRONIZED and       |
//| CopyRates, the plots.                                             |
//+------------------------------------------------------------------+
#include <Kestrova.mqh>
#include <KestrovaCalls.mqh>
#include <KestrovaChartState.mqh>
#include <KestrovaHistory.mqh>

datetime KcTimes[];   // the chart's bar times, as a series
double   KcFlat[];    // prices of the chart bars read, 10 per bar; 0 where a symbol has no bar

void KcBindBuffer(const int index, double &buffer[], const string label, const int width)
{
   SetIndexBuffer(index, buffer, INDICATOR_DATA);
   ArraySetAsSeries(buffer, true);
   PlotIndexSetInteger(index, PLOT_DRAW_TYPE, DRAW_LINE);
   PlotIndexSetInteger(index, PLOT_LINE_WIDTH, width);
   PlotIndexSetString(index, PLOT_LABEL, label);
   PlotIndexSetDouble(index, PLOT_EMPTY_VALUE, EMPTY_VALUE);
}

void KcSetShortName(const string name)
{
   IndicatorSetString(INDICATOR_SHORTNAME, name);
   IndicatorSetInteger(INDICATOR_DIGITS, 4);
}

// The chart's bars now (the buffers follow at the next OnCalculate).
int KcCurrentBars()
{
   return(Bars(_Symbol, _Period));
}

datetime KcChartTime(const int shift)
{
   return(KcTimes[shift]);
}

// Copies the bar times of the chart's `bars` bars, again only when a bar
// came or the history was reloaded; false when they are not all there.
bool KcReadChart(const int bars, const bool reload)
{
   ArraySetAsSeries(KcTimes, true);
   datetime newest[];
   if(CopyTime(_Symbol, _Period, 0, 1, newest) != 1)
      return(false);
   if(!reload && ArraySize(KcTimes) == bars && KcTimes[0] == newest[0])
      return(true);
   return(CopyTime(_Symbol, _Period, 0, bars, KcTimes) == bars);
}

// Checks that every symbol's history is synchronised. horizon: the earliest
// of the ten symbols' newest bar times (a bar is final once its symbol has
// a newer one); oldest: the latest of their oldest bar times. "" or what is
// wrong.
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

// Reads the ten symbols' bars at the chart bars newest ... reach (shifts)
// into KcFlat. "" or the state of a symbol whose history is not ready.
string KcReadSymbols(const int newest, const int reach)
{
   int span = reach - newest + 1;
   ArrayResize(KcFlat, span * 10);
   ArrayInitialize(KcFlat, 0.0);
   MqlRates rates[];
   for(int p = 0; p < 10; p++)
   {
      ArraySetAsSeries(rates, false);
      int got = CopyRates(KcSymbols[p], _Period, KcTimes[reach], KcTimes[newest], rates);
      if(got < 0)
         return(KestrovaLoadingText(KcSymbols[p]));
      int j = got - 1;  // rates are oldest first; the chart bars are walked newest first
      for(int w = 0; w < span; w++)
      {
         datetime t = KcTimes[newest + w];
         while(j >= 0 && rates[j].time > t)
            j--;
         if(j < 0 || rates[j].time != t)
            continue;  // the symbol has no bar at t: a gap
         // A bar whose prices cannot be used, read from a history that is
         // there, is a bar the symbol lacks.
         if(!KcUsableBar(rates[j].open, rates[j].high, rates[j].low, rates[j].close))
         {
            KcNoteBadBar(KcSymbols[p], t);
            continue;
         }
         KcFlat[w * 10 + p] = KestrovaBarPrice(Kc.price, rates[j].open, rates[j].high, rates[j].low, rates[j].close);
      }
   }
   return("");
}

// Gathers the shared bars among the chart bars newest ... oldest (shifts),
// then up to `extra` shared bars older than those, stopping where a
// symbol's history starts (oldestTime). Returns how many, oldest first, of
// which `targets` lie in newest ... oldest; -1 with a state when a symbol's
// history is not ready.
int KcGather(const int newest, const int oldest, const int extra, const datetime oldestTime, int &targets,
             string &state)
{
   int bars = KcChartBars();
   double row[10];
   ArrayInitialize(row, 0.0);
   // The chart bars read reach back far enough for `extra` shared bars
   // when no symbol has a gap; gaps widen them.
   int reach = KcMin(bars - 1, KcMin(oldest, bars - 1) + extra);
   for(;;)
   {
      state = KcReadSymbols(newest, reach);
      if(state != "")
         return(-1);
      int n = 0;
      targets = 0;
      int s;
      for(s = newest; s <= reach && (s <= oldest || n - targets < extra); s++)
      {
         if(KcTimes[s] < oldestTime)
            break;
         bool shared = true;
         for(int p = 0; p < 10; p++)
         {
            row[p] = KcFlat[(s - newest) * 10 + p];
            if(row[p] == 0.0)
               shared = false;
         }
         if(!shared)
            continue;
         KcStoreBar(n, s, KcTimes[s], row);
         n++;
         if(s <= oldest)
            targets++;
      }
      bool satisfied = (s > oldest && n - targets >= extra);
      if(satisfied || s <= reach || reach >= bars - 1)
      {
         KcReverseBars(n);
         return(n);
      }
      reach = KcMin(bars - 1, reach + (reach - newest + 1));
   }
   return(-1);
}

#include <KestrovaChartUpdate.mqh>
//+------------------------------------------------------------------+
