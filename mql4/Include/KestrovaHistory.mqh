//+------------------------------------------------------------------+
//| KestrovaHistory.mqh: whether the terminal has a symbol's history  |
//| of a timeframe, as the sample indicators and the export script    |
//| wait for it: MQL4 asks iBars and iTime and reads the errors 4066  |
//| and 4073, MQL5 asks for the newest bar and SERIES_SYNCHRONIZED.   |
//+------------------------------------------------------------------+
#include <KestrovaSymbols.mqh>

// History being updated (ERR_HISTORY_WILL_UPDATED) and no history yet
// (ERR_NO_HISTORY_DATA), by value: the names come with stderror.mqh.
#define KESTROVA_HISTORY_UPDATING 4066
#define KESTROVA_NO_HISTORY       4073

bool KestrovaHistoryError(const int error)
{
   return(error == KESTROVA_HISTORY_UPDATING || error == KESTROVA_NO_HISTORY);
}

// Checks that the history of `symbol` at `timeframe` is there: newest and
// first receive the open times of its newest and its oldest bar. "" or the
// state to show while it is loading.
string KestrovaHistoryBounds(const string symbol, const ENUM_TIMEFRAMES timeframe, datetime &newest, datetime &first)
{
   newest = 0;
   first = 0;
   ResetLastError();
   int bars = iBars(symbol, timeframe);
   if(bars <= 0)
      return(KestrovaLoadingText(symbol));
   newest = iTime(symbol, timeframe, 0);
   first = iTime(symbol, timeframe, bars - 1);
   if(KestrovaHistoryError(GetLastError()) || newest <= 0 || first <= 0)
      return(KestrovaLoadingText(symbol));
   return("");
}
//+------------------------------------------------------------------+
