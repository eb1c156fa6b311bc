//+------------------------------------------------------------------+
//| KestrovaPairSignals.mq4                                           |
//| The three bounded signals of one pair from Kestrova.dll in a      |
//| separate window: of the pair's differential index and of its two  |
//| currencies' ND indexes. Each closed bar shows what its own window |
//| of Count bars gave (no repainting); the numbers are those of      |
//| "kestrova signals PAIR" on the same history. The pair is the      |
//| chart's own unless Channel names one.                             |
//|                                                                   |
//| iCustom buffers: 0 pair, 1 base currency, 2 quote currency;       |
//| EMPTY_VALUE where a bar is not computed.                          |
//+------------------------------------------------------------------+
#property strict
#property description "Kestrova signals of a pair and of its base and quote currencies, bar by bar without repainting."
#property indicator_separate_window
#property indicator_buffers 3
#property indicator_minimum -1.05
#property indicator_maximum 1.05
#property indicator_level1 0.0
#property indicator_color1 clrWhite
#property indicator_color2 clrDodgerBlue
#property indicator_color3 clrOrangeRed

#include <KestrovaChart.mqh>

input KestrovaPairChannel Channel = KESTROVA_DEFAULT_CHANNEL;         // Pair
input int                 Count = KESTROVA_DEFAULT_COUNT;             // Bars per window (10 ... 750)
input KestrovaSmoothing   SmoothingMode = KESTROVA_DEFAULT_MODE;      // Smoothing of the pair prices
input double              Width = KESTROVA_DEFAULT_WIDTH;             // Spectral blur width (0 or more)
input double              Damping = KESTROVA_DEFAULT_DAMPING;         // Spectral damping (above 0 when width is)
input double              Shift = KESTROVA_DEFAULT_SHIFT;             // Taylor step in bars (-20 ... 20; 0: derivative)
input double              Scale = KESTROVA_DEFAULT_SCALE;             // Factor applied before differentiation
input double              Softening = KESTROVA_DEFAULT_SOFTENING;     // Softening of the rational map (1e-9 or more)
input KestrovaPrice       Price = KestrovaPriceClose;                 // Price of each bar
input int                 HistoryBars = KESTROVA_DEFAULT_HISTORY_BARS; // Closed bars computed on load
input bool                WindowCurve = false;                        // Show the newest window's curve (repaints)
input string              SymbolPrefix = "";                          // The broker's prefix of the pair symbols
input string              SymbolSuffix = "";                          // The broker's suffix of the pair symbols
input string              SymbolMap = "";                             // Renamed symbols: PAIR=SYMBOL, ...
input int                 LagBars = KESTROVA_DEFAULT_LAG_BARS;        // Bars a symbol may lag before the state says so

int OnInit()
{
   string problem = "";
   int channel = KestrovaResolveChannel((int)Channel, SymbolPrefix, SymbolSuffix, SymbolMap, problem);
   string pair = (channel > 0) ? KestrovaPairNames[channel - 1] : "";
   Kc.name = (channel > 0) ? "Kestrova signals " + pair : "Kestrova signals";
   Kc.layer = KESTROVA_LAYER_SIGNALS;
   Kc.channel = (channel > 0) ? channel : KestrovaEURUSD;
   Kc.count = Count;
   Kc.mode = (int)SmoothingMode;
   Kc.width = Width;
   Kc.damping = Damping;
   Kc.shift = Shift;
   Kc.scale = Scale;
   Kc.softening = Softening;
   Kc.price = Price;
   Kc.historyBars = HistoryBars;
   Kc.windowCurve = WindowCurve;
   KcLagBars = LagBars;
   string labels[3];
   labels[0] = (channel > 0) ? pair : "pair";
   labels[1] = (channel > 0) ? StringSubstr(pair, 0, 3) : "base";
   labels[2] = (channel > 0) ? StringSubstr(pair, 3, 3) : "quote";
   return(KestrovaStart(SymbolPrefix, SymbolSuffix, SymbolMap, labels, problem));
}

int OnCalculate(const int rates_total, const int prev_calculated, const datetime &time[],
                const double &open[], const double &high[], const double &low[], const double &close[],
                const long &tick_volume[], const long &volume[], const int &spread[])
{
   return(KestrovaCalculate(rates_total, prev_calculated));
}

void OnTimer()
{
   KestrovaTimer();
}

void OnDeinit(const int reason)
{
   KestrovaStop();
}
//+------------------------------------------------------------------+
