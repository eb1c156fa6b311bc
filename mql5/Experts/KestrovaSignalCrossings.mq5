//+------------------------------------------------------------------+
//| KestrovaSignalCrossings.mq5                                       |
//| Expert sample: reads the pair signal of KestrovaPairSignals       |
//| through its handle, once the indicator has calculated the new bar |
//| (MetaTrader 5 calculates it asynchronously), marks each crossing  |
//| of Level on the chart with an arrow and raises an alert naming    |
//| the pair and the bar. The pair is the chart's own unless Channel  |
//| names one. It trades only when EnableTrading is true (false by    |
//| default) and the pair is the chart's: then a crossing upwards     |
//| closes its sell positions and buys, a crossing downwards the      |
//| other way.                                                        |
//|                                                                   |
//| The indicator's inputs are passed on in its order, so the expert  |
//| sees what the indicator shows with the same inputs.               |
//+------------------------------------------------------------------+
#property description "Marks and alerts crossings of a Kestrova pair signal; trades only when allowed to."

#include <KestrovaInputs.mqh>

input KestrovaPairChannel Channel = KESTROVA_DEFAULT_CHANNEL;         // Pair
input int                 Count = KESTROVA_DEFAULT_COUNT;             // Bars per window (10 ... 750)
input KestrovaSmoothing   SmoothingMode = KESTROVA_DEFAULT_MODE;      // Smoothing of the pair prices
input double              Width = KESTROVA_DEFAULT_WIDTH;             // Spectral blur width (0 or more)
input double              Damping = KESTROVA_DEFAULT_DAMPING;         // Spectral damping (above 0 when width is)
input double              Shift = KESTROVA_DEFAULT_SHIFT;             // Taylor step in bars (-20 ... 20; 0: derivative)
input double              Scale = KESTROVA_DEFAULT_SCALE;             // Factor applied before differentiation
input double              Softening = KESTROVA_DEFAULT_SOFTENING;     // Softening of the rational map (1e-9 or more)
input KestrovaPrice       Price = KestrovaPriceClose;                 // Price of each bar
input int                 HistoryBars = KESTROVA_DEFAULT_HISTORY_BARS; // Closed bars the indicator computes on load
input string              SymbolPrefix = "";                          // The broker's prefix of the pair symbols
input string              SymbolSuffix = "";                          // The broker's suffix of the pair symbols
input string              SymbolMap = "";                             // Renamed symbols: PAIR=SYMBOL, ...
input double              Level = 0.0;                                // Signal level whose crossings count
input bool                AlertOnCrossing = true;                     // Alert on each crossing
input bool                EnableTrading = false;                      // Open and close positions on crossings
input double              Lots = 0.01;                                // Position size
input int                 Slippage = 3;                               // Largest slippage in points
input int                 MagicNumber = 20240611;                     // Marks this expert's positions
input bool                RankFilter = false;                         // Buy only while the base currency ranks above the quote one in the strength panel, sell only the other way

// The indicator is named as a constant string, so that the terminal (and
// its tester) loads it with the expert.
#define KESTROVA_PAIR_BUFFER 0

int      Signals = INVALID_HANDLE;  // the indicator's handle
int      Ranks = INVALID_HANDLE;    // with RankFilter: KestrovaNDIndexes, the strength panel's ranking

#include <KestrovaCrossings.mqh>
#include <KestrovaRanking.mqh>

// A currency's ND index at the newest closed bar (the strength panel's);
// EMPTY_VALUE until the indicator has calculated that bar.
double KxIndex(const int currency)
{
   double value[];
   if(BarsCalculated(Ranks) < Bars(_Symbol, _Period) - 1 || CopyBuffer(Ranks, currency, 1, 1, value) != 1)
      return(EMPTY_VALUE);
   return(value[0]);
}

// With RankFilter, whether the strength panel's ranking of the chart's
// timeframe at the newest closed bar lets the order go: a buy only while the
// pair's base currency ranks above its quote currency, a sell only in the
// reverse case. The ranking is read from KestrovaNDIndexes, the panel's
// source, with this expert's inputs (the panel's objects stay off this chart).
bool KxRankAllows(const bool upwards)
{
   if(!RankFilter)
      return(true);
   string pair = KxPairName();
   int base = KsCurrencyIndex(StringSubstr(pair, 0, 3)), quote = KsCurrencyIndex(StringSubstr(pair, 3, 3));
   double b = KxIndex(base), q = KxIndex(quote);
   if(b == EMPTY_VALUE || q == EMPTY_VALUE)
   {
      Print("Kestrova expert: no strength ranking at the newest closed bar yet: no order");
      return(false);
   }
   bool baseAbove = KsRanksAbove(base, b, quote, q);
   if(baseAbove != upwards)
      Print("Kestrova expert: ", KsCurrencies[upwards ? quote : base], " ranks above ", KsCurrencies[upwards ? base : quote],
            " in the strength panel: no ", upwards ? "buy" : "sell", " of ", pair);
   return(baseAbove == upwards);
}

// The pair signal of the closed bar `shift`, EMPTY_VALUE while the
// indicator has not computed it (history loading, a gap).
double KxSignal(const int shift)
{
   double value[];
   if(CopyBuffer(Signals, KESTROVA_PAIR_BUFFER, shift, 1, value) != 1)
      return(EMPTY_VALUE);
   return(value[0]);
}

// Whether the indicator has calculated every closed bar of the chart:
// MetaTrader 5 calculates it in its own thread, so right after a new bar
// it may not have the bar yet, and its shift 1 is then the chart's bar 2.
// It reports a bar as calculated only once its value is final.
bool KxReady()
{
   int bars = Bars(_Symbol, _Period);
   if(BarsCalculated(Signals) >= bars - 1)
   {
      KxSaid = "";
      return(true);
   }
   KxSay("waiting for the indicator to calculate the newest closed bar");
   return(false);
}

int KxBars()
{
   return(Bars(_Symbol, _Period));
}

datetime KxBarTime(const int shift)
{
   return(iTime(_Symbol, _Period, shift));
}

int KxShiftOf(const datetime time)
{
   return(iBarShift(_Symbol, _Period, time, false));
}

void MarkCrossing(const bool upwards, const double signal, const int shift)
{
   datetime at = iTime(_Symbol, _Period, shift);
   string name = "Kestrova crossing " + TimeToString(at);
   double price = upwards ? iLow(_Symbol, _Period, shift) : iHigh(_Symbol, _Period, shift);
   if(ObjectFind(0, name) < 0 && ObjectCreate(0, name, OBJ_ARROW, 0, at, price))
   {
      ObjectSetInteger(0, name, OBJPROP_ARROWCODE, upwards ? 233 : 234);
      ObjectSetInteger(0, name, OBJPROP_COLOR, upwards ? clrLimeGreen : clrRed);
      ObjectSetInteger(0, name, OBJPROP_ANCHOR, upwards ? ANCHOR_TOP : ANCHOR_BOTTOM);
   }
   string text = StringFormat("Kestrova %s signal crossed %g %s at %s (now %.4f)", KxPairName(),
                              Level, upwards ? "upwards" : "downwards", TimeToString(at), signal);
   Print(text);
   if(AlertOnCrossing)
      Alert(text);
}

// The filling mode the symbol allows for market deals.
ENUM_ORDER_TYPE_FILLING Filling()
{
   long modes = SymbolInfoInteger(_Symbol, SYMBOL_FILLING_MODE);
   if((modes & SYMBOL_FILLING_FOK) != 0)
      return(ORDER_FILLING_FOK);
   if((modes & SYMBOL_FILLING_IOC) != 0)
      return(ORDER_FILLING_IOC);
   return(ORDER_FILLING_RETURN);
}

// A market deal; `position` closes that position (0: opens a new one).
void Deal(const ENUM_ORDER_TYPE type, const double volume, const ulong position)
{
   MqlTradeRequest request;
   MqlTradeResult result;
   ZeroMemory(request);
   ZeroMemory(result);
   request.action = TRADE_ACTION_DEAL;
   request.symbol = _Symbol;
   request.volume = volume;
   request.type = type;
   request.price = SymbolInfoDouble(_Symbol, type == ORDER_TYPE_BUY ? SYMBOL_ASK : SYMBOL_BID);
   request.deviation = (ulong)Slippage;
   request.magic = (ulong)MagicNumber;
   request.position = position;
   request.type_filling = Filling();
   request.comment = "Kestrova crossing";
   if(!OrderSend(request, result) || (result.retcode != TRADE_RETCODE_DONE && result.retcode != TRADE_RETCODE_PLACED))
      Print("Kestrova expert: the deal failed, return code ", result.retcode, ", error ", GetLastError());
}

// Closes this expert's positions of `type` on the chart's symbol; true
// when one of the other type is left open.
bool ClosePositions(const ENUM_POSITION_TYPE type, const ENUM_POSITION_TYPE kept)
{
   bool keptOpen = false;
   for(int i = PositionsTotal() - 1; i >= 0; i--)
   {
      ulong ticket = PositionGetTicket(i);
      if(ticket == 0 || PositionGetString(POSITION_SYMBOL) != _Symbol ||
         PositionGetInteger(POSITION_MAGIC) != MagicNumber)
         continue;
      long positionType = PositionGetInteger(POSITION_TYPE);
      if(positionType == type)
         Deal(type == POSITION_TYPE_BUY ? ORDER_TYPE_SELL : ORDER_TYPE_BUY, PositionGetDouble(POSITION_VOLUME), ticket);
      else if(positionType == kept)
         keptOpen = true;
   }
   return(keptOpen);
}

void Trade(const bool upwards)
{
   if(!KxRankAllows(upwards))
      return;
   if(!TerminalInfoInteger(TERMINAL_TRADE_ALLOWED) || !MQLInfoInteger(MQL_TRADE_ALLOWED))
   {
      Print("Kestrova expert: trading is not allowed now; the crossing is only marked");
      return;
   }
   bool open = upwards ? ClosePositions(POSITION_TYPE_SELL, POSITION_TYPE_BUY)
                       : ClosePositions(POSITION_TYPE_BUY, POSITION_TYPE_SELL);
   if(!open)
      Deal(upwards ? ORDER_TYPE_BUY : ORDER_TYPE_SELL, Lots, 0);
}

int OnInit()
{
   if(Lots <= 0.0)
   {
      Alert("Kestrova expert: Lots must be above 0");
      return(INIT_PARAMETERS_INCORRECT);
   }
   string problem = KestrovaCrossingsStart((int)Channel, SymbolPrefix, SymbolSuffix, SymbolMap, EnableTrading);
   if(problem != "")
   {
      // It stays on the chart and does nothing, saying why once.
      Alert("Kestrova expert: ", problem);
      return(INIT_SUCCEEDED);
   }
   // The indicator is told the pair resolved here, so both follow the same one.
   Signals = iCustom(_Symbol, _Period, "KestrovaPairSignals", KxPair, Count, SmoothingMode, Width, Damping, Shift, Scale,
                     Softening, Price, HistoryBars, false, SymbolPrefix, SymbolSuffix, SymbolMap);
   if(Signals == INVALID_HANDLE)
   {
      Alert("Kestrova expert: cannot load the indicator KestrovaPairSignals, error ", GetLastError());
      return(INIT_FAILED);
   }
   if(KxTrades && RankFilter)
      Ranks = iCustom(_Symbol, _Period, "KestrovaNDIndexes", Count, SmoothingMode, Width, Damping, Shift, Scale, Price,
                      HistoryBars, false, SymbolPrefix, SymbolSuffix, SymbolMap);
   if(KxTrades)
      Print("Kestrova expert: trading is on, ", DoubleToString(Lots, 2), " lots per position on ", KxPairName());
   return(INIT_SUCCEEDED);
}

void OnDeinit(const int reason)
{
   if(Signals != INVALID_HANDLE)
      IndicatorRelease(Signals);
   Signals = INVALID_HANDLE;
   if(Ranks != INVALID_HANDLE)
      IndicatorRelease(Ranks);
   Ranks = INVALID_HANDLE;
}

void OnTick()
{
   KestrovaCrossingsTick();
}
//+------------------------------------------------------------------+
