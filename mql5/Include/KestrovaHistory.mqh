//+------------------------------------------------------------------+
//| KestrovaHistory.mqh: whether the terminal has a symbol's history  |
//| of a timeframe, as the sample indicators and the export script    |
//| wait for it: MQL4 asks iBars and iTime and reads the errors 4066  |
//| and 4073, MQL5 asks for the newest bar and SERIES_SYNCHRONIZED.   |
//+------------------------------------------------------------------+
#include <KestrovaSymbols.mqh>

// Checks that the history of `symbol` at `timeframe` is there: newest and
// first receive the open times of its newest and its oldest bar. "" or the
// state to show while it is loading.
string KestrovaHistoryBounds(const string symbol, const ENUM_TIMEFRAMES timeframe, datetime &newest, datetime &first)
{
   newest = 0;
   first = 0;
   // Asking for the newest bar makes the terminal build or load the
   // history in the background if it has not yet.
   datetime probe[];
   if(CopyTime(symbol, timeframe, 0, 1, probe) != 1 || SeriesInfoInteger(symbol, timeframe, SERIES_SYNCHRONIZED) == 0 ||
      Bars(symbol, timeframe) <= 0)
      return(KestrovaLoadingText(symbol));
   newest = (datetime)SeriesInfoInteger(symbol, timeframe, SERIES_LASTBAR_DATE);
   first = (datetime)SeriesInfoInteger(symbol, timeframe, SERIES_FIRSTDATE);
   if(newest <= 0 || first <= 0)
      return(KestrovaLoadingText(symbol));
   return("");
}
//+------------------------------------------------------------------+
