//+------------------------------------------------------------------+
//| KestrovaSignalCrossings.mq5                                       |
//| Expert sample: reads the pair signal of KestrovaPairSignals       |
//| through its handle once per new bar, marks each crossing of Level |
//| on the chart with an arrow and raises an alert. It trades only    |
//| when EnableTrading is true (false by default): then a crossing    |
//| upwards closes its sell positions and buys, a crossing downwards  |
//| the other way.                                                    |
//|                                                                   |
//| The indicator's inputs are passed on in its order, so the expert  |
//| sees what the indicator shows with the same inputs.               |
//+------------------------------------------------------------------+
#property description "Marks and alerts crossings of a Kestrova pair signal; trades only when allowed to."

#include <KestrovaInputs.mqh>

input KestrovaPairChannel Channel = KestrovaEURUSD;                   // Pair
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

// The indicator is named as a constant string, so that the terminal (and
// its tester) loads it with the expert.
#define KESTROVA_PAIR_BUFFER 0

int      Signals = INVALID_HANDLE;  // the indicator's handle
datetime LastBar = 0;               // open time of the bar last looked at

void MarkCrossing(const bool upwards, const double signal)
{
   datetime at = iTime(_Symbol, _Period, 1);
   string name = "Kestrova crossing " + TimeToString(at);
   double price = upwards ? iLow(_Symbol, _Period, 1) : iHigh(_Symbol, _Period, 1);
   if(ObjectFind(0, name) < 0 && ObjectCreate(0, name, OBJ_ARROW, 0, at, price))
   {
      ObjectSetInteger(0, name, OBJPROP_ARROWCODE, upwards ? 233 : 234);
      ObjectSetInteger(0, name, OBJPROP_COLOR, upwards ? clrLimeGreen : clrRed);
      ObjectSetInteger(0, name, OBJPROP_ANCHOR, upwards ? ANCHOR_TOP : ANCHOR_BOTTOM);
   }
   string text = StringFormat("Kestrova %s signal crossed %g %s at %s (now %.4f)", KestrovaPairNames[(int)Channel - 1],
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
   Signals = iCustom(_Symbol, _Period, "KestrovaPairSignals", Channel, Count, SmoothingMode, Width, Damping, Shift, Scale,
                     Softening, Price, HistoryBars, false, SymbolPrefix, SymbolSuffix, SymbolMap);
   if(Signals == INVALID_HANDLE)
   {
      Alert("Kestrova expert: cannot load the indicator KestrovaPairSignals, error ", GetLastError());
      return(INIT_FAILED);
   }
   LastBar = 0;
   if(EnableTrading)
      Print("Kestrova expert: trading is on, ", DoubleToString(Lots, 2), " lots per position");
   return(INIT_SUCCEEDED);
}

void OnDeinit(const int reason)
{
   if(Signals != INVALID_HANDLE)
      IndicatorRelease(Signals);
   Signals = INVALID_HANDLE;
}

void OnTick()
{
   datetime bar = iTime(_Symbol, _Period, 0);
   if(bar == 0 || bar == LastBar)
      return;
   double values[];
   ArraySetAsSeries(values, true);
   // Bars 1 and 2; fewer, or an empty value, while the indicator has not
   // computed them (history loading, a gap): look again on the next tick.
   if(CopyBuffer(Signals, KESTROVA_PAIR_BUFFER, 1, 2, values) != 2 ||
      values[0] == EMPTY_VALUE || values[1] == EMPTY_VALUE)
      return;
   LastBar = bar;
   double newer = values[0];
   double older = values[1];
   bool upwards = (older <= Level && newer > Level);
   bool downwards = (older >= Level && newer < Level);
   if(!upwards && !downwards)
      return;
   MarkCrossing(upwards, newer);
   if(EnableTrading)
      Trade(upwards);
}
//+------------------------------------------------------------------+
