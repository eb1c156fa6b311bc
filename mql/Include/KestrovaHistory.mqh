//+------------------------------------------------------------------+
//| KestrovaHistory.mqh: whether the terminal has a symbol's history  |
//| of a timeframe, as the sample indicators and the export script    |
//| wait for it: MQL4 asks iBars and iTime and reads the errors 4066  |
//| and 4073, MQL5 asks for the newest bar and SERIES_SYNCHRONIZED.   |
//+------------------------------------------------------------------+
#include <KestrovaSymbols.mqh>

@MQL4-ONLY@// History being updated (ERR_HISTORY_WILL_UPDATED) and no history yet
@MQL4-ONLY@// (ERR_NO_HISTORY_DATA), by value: the names come with stderror.mqh.
@MQL4-ONLY@#define KESTROVA_HISTORY_UPDATING 4066
@MQL4-ONLY@#define KESTROVA_NO_HISTORY       4073
@MQL4-ONLY@
@MQL4-ONLY@bool KestrovaHistoryError(const int error)
@MQL4-ONLY@{
@MQL4-ONLY@   return(error == KESTROVA_HISTORY_UPDATING || error == KESTROVA_NO_HISTORY);
@MQL4-ONLY@}
@MQL4-ONLY@
// Checks that the history of `symbol` at `timeframe` is there: newest and
// first receive the open times of its newest and its oldest bar. "" or the
// state to show while it is loading.
string KestrovaHistoryBounds(const string symbol, const ENUM_TIMEFRAMES timeframe, datetime &newest, datetime &first)
{
   newest = 0;
   first = 0;
@MQL4-ONLY@   ResetLastError();
@MQL4-ONLY@   int bars = iBars(symbol, timeframe);
@MQL4-ONLY@   if(bars <= 0)
@MQL4-ONLY@      return(KestrovaLoadingText(symbol));
@MQL4-ONLY@   newest = iTime(symbol, timeframe, 0);
@MQL4-ONLY@   first = iTime(symbol, timeframe, bars - 1);
@MQL4-ONLY@   if(KestrovaHistoryError(GetLastError()) || newest <= 0 || first <= 0)
@MQL4-ONLY@      return(KestrovaLoadingText(symbol));
@MQL5-ONLY@   // Asking for the newest bar makes the terminal build or load the
@MQL5-ONLY@   // history in the background if it has not yet.
@MQL5-ONLY@   datetime probe[];
@MQL5-ONLY@   if(CopyTime(symbol, timeframe, 0, 1, probe) != 1 || SeriesInfoInteger(symbol, timeframe, SERIES_SYNCHRONIZED) == 0 ||
@MQL5-ONLY@      Bars(symbol, timeframe) <= 0)
@MQL5-ONLY@      return(KestrovaLoadingText(symbol));
@MQL5-ONLY@   newest = (datetime)SeriesInfoInteger(symbol, timeframe, SERIES_LASTBAR_DATE);
@MQL5-ONLY@   first = (datetime)SeriesInfoInteger(symbol, timeframe, SERIES_FIRSTDATE);
@MQL5-ONLY@   if(newest <= 0 || first <= 0)
@MQL5-ONLY@      return(KestrovaLoadingText(symbol));
   return("");
}
//+------------------------------------------------------------------+
