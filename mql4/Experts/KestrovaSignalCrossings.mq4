//+------------------------------------------------------------------+
//| KestrovaSignalCrossings.mq4                                       |
//| Expert sample: reads the pair signal of KestrovaPairSignals       |
//| through iCustom, marks each crossing of Level on the chart with   |
//| an arrow and raises an alert naming the pair and the bar. The     |
//| pair is the chart's own unless Channel names one. It trades only  |
//| when EnableTrading is true (false by default) and the pair is the |
//| chart's: then a crossing upwards closes its sells and buys, a     |
//| crossing downwards the other way.                                 |
//|                                                                   |
//| The indicator's inputs are passed on in its order, so the expert  |
//| sees what the indicator shows with the same inputs.               |
//+------------------------------------------------------------------+
#property strict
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
input bool                EnableTrading = false;                      // Place orders on crossings
input double              Lots = 0.01;                                // Order size
input int                 Slippage = 3;                               // Largest slippage in points
input int                 MagicNumber = 20240611;                     // Marks this expert's orders
input bool                RankFilter = false;                         // Buy only while the base currency ranks above the quote one in the strength panel, sell only the other way

// The indicator is named as a constant string, so that the terminal (and
// its tester) loads it with the expert.
#define KESTROVA_PAIR_BUFFER 0

#include <KestrovaCrossings.mqh>
#include <KestrovaRanking.mqh>

// A currency's ND index at the newest closed bar (the strength panel's).
double KxIndex(const int currency)
{
   return(iCustom(NULL, 0, "KestrovaNDIndexes", Count, SmoothingMode, Width, Damping, Shift, Scale, Price, HistoryBars,
                  false, SymbolPrefix, SymbolSuffix, SymbolMap, currency, 1));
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
// indicator has not computed it (history loading, a gap). The indicator is
// told the pair resolved here, so both follow the same one.
double KxSignal(const int shift)
{
   return(iCustom(NULL, 0, "KestrovaPairSignals", KxPair, Count, SmoothingMode, Width, Damping, Shift, Scale, Softening,
                  Price, HistoryBars, false, SymbolPrefix, SymbolSuffix, SymbolMap, KESTROVA_PAIR_BUFFER, shift));
}

// MQL4 calculates an iCustom indicator in the caller's thread, at the call:
// what it returns is what it has calculated.
bool KxReady()
{
   return(true);
}

int KxBars()
{
   return(Bars);
}

datetime KxBarTime(const int shift)
{
   return(Time[shift]);
}

int KxShiftOf(const datetime time)
{
   return(iBarShift(NULL, 0, time, false));
}

void MarkCrossing(const bool upwards, const double signal, const int shift)
{
   string name = "Kestrova crossing " + TimeToString(Time[shift]);
   double price = upwards ? Low[shift] : High[shift];
   if(ObjectFind(0, name) < 0 && ObjectCreate(0, name, OBJ_ARROW, 0, Time[shift], price))
   {
      ObjectSetInteger(0, name, OBJPROP_ARROWCODE, upwards ? 233 : 234);
      ObjectSetInteger(0, name, OBJPROP_COLOR, upwards ? clrLimeGreen : clrRed);
      ObjectSetInteger(0, name, OBJPROP_ANCHOR, upwards ? ANCHOR_TOP : ANCHOR_BOTTOM);
   }
   string text = StringFormat("Kestrova %s signal crossed %g %s at %s (now %.4f)", KxPairName(),
                              Level, upwards ? "upwards" : "downwards", TimeToString(Time[shift]), signal);
   Print(text);
   if(AlertOnCrossing)
      Alert(text);
}

// Closes this expert's orders of type `type` on the chart's symbol.
void CloseOrders(const int type)
{
   for(int i = OrdersTotal() - 1; i >= 0; i--)
   {
      if(!OrderSelect(i, SELECT_BY_POS, MODE_TRADES))
         continue;
      if(OrderSymbol() != Symbol() || OrderMagicNumber() != MagicNumber || OrderType() != type)
         continue;
      double price = (type == OP_BUY) ? Bid : Ask;
      if(!OrderClose(OrderTicket(), OrderLots(), price, Slippage, clrNONE))
         Print("Kestrova expert: closing order ", OrderTicket(), " failed, error ", GetLastError());
   }
}

bool HasOrder(const int type)
{
   for(int i = OrdersTotal() - 1; i >= 0; i--)
      if(OrderSelect(i, SELECT_BY_POS, MODE_TRADES) && OrderSymbol() == Symbol() &&
         OrderMagicNumber() == MagicNumber && OrderType() == type)
         return(true);
   return(false);
}

void Trade(const bool upwards)
{
   if(!KxRankAllows(upwards))
      return;
   if(!IsTradeAllowed())
   {
      Print("Kestrova expert: trading is not allowed now; the crossing is only marked");
      return;
   }
   RefreshRates();
   int type = upwards ? OP_BUY : OP_SELL;
   CloseOrders(upwards ? OP_SELL : OP_BUY);
   if(HasOrder(type))
      return;
   double price = upwards ? Ask : Bid;
   if(OrderSend(Symbol(), type, Lots, price, Slippage, 0.0, 0.0, "Kestrova crossing", MagicNumber, 0,
                upwards ? clrBlue : clrRed) < 0)
      Print("Kestrova expert: the order failed, error ", GetLastError());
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
   if(KxTrades)
      Print("Kestrova expert: trading is on, ", DoubleToString(Lots, 2), " lots per order on ", KxPairName());
   return(INIT_SUCCEEDED);
}

void OnTick()
{
   // MQL4 calculates an iCustom indicator only when it is called: the
   // ranking's indicator is called on every tick to keep up with the bars.
   if(RankFilter && KxTrades)
      KxIndex(0);
   KestrovaCrossingsTick();
}
//+------------------------------------------------------------------+
