//+------------------------------------------------------------------+
//| KestrovaNDIndexes.mq4                                             |
//| The five normalised differential currency indexes (USD, EUR, GBP, |
//| CHF, JPY) of Kestrova.dll in a separate window. Each closed bar   |
//| shows what its own window of Count bars gave (no repainting); the |
//| numbers are those of "kestrova nd" on the same history.           |
//|                                                                   |
//| iCustom buffers: 0 USD, 1 EUR, 2 GBP, 3 CHF, 4 JPY; EMPTY_VALUE   |
//| where a bar is not computed.                                      |
//+------------------------------------------------------------------+
#property strict
#property description "Kestrova ND cluster indexes of USD, EUR, GBP, CHF and JPY, bar by bar without repainting."
#property indicator_separate_window
#property indicator_buffers 5
#property indicator_minimum -1.05
#property indicator_maximum 1.05
#property indicator_level1 0.0
#property indicator_color1 clrLimeGreen
#property indicator_color2 clrDodgerBlue
#property indicator_color3 clrRed
#property indicator_color4 clrGold
#property indicator_color5 clrMagenta

#include <KestrovaChart.mqh>

input int               Count = KESTROVA_DEFAULT_COUNT;             // Bars per window (10 ... 750)
input KestrovaSmoothing SmoothingMode = KESTROVA_DEFAULT_MODE;      // Smoothing of the pair prices
input double            Width = KESTROVA_DEFAULT_WIDTH;             // Spectral blur width (0 or more)
input double            Damping = KESTROVA_DEFAULT_DAMPING;         // Spectral damping (above 0 when width is)
input double            Shift = KESTROVA_DEFAULT_SHIFT;             // Taylor step in bars (-20 ... 20; 0: derivative)
input double            Scale = KESTROVA_DEFAULT_SCALE;             // Factor applied before differentiation
input KestrovaPrice     Price = KestrovaPriceClose;                 // Price of each bar
input int               HistoryBars = KESTROVA_DEFAULT_HISTORY_BARS; // Closed bars computed on load
input bool              WindowCurve = false;                        // Show the newest window's curve (repaints)
input string            SymbolPrefix = "";                          // The broker's prefix of the pair symbols
input string            SymbolSuffix = "";                          // The broker's suffix of the pair symbols
input string            SymbolMap = "";                             // Renamed symbols: PAIR=SYMBOL, ...
input int               LagBars = KESTROVA_DEFAULT_LAG_BARS;        // Bars a symbol may lag before the state says so

int OnInit()
{
   Kc.name = "Kestrova ND";
   Kc.layer = KESTROVA_LAYER_ND;
   Kc.channel = 1;
   Kc.count = Count;
   Kc.mode = (int)SmoothingMode;
   Kc.width = Width;
   Kc.damping = Damping;
   Kc.shift = Shift;
   Kc.scale = Scale;
   Kc.softening = KESTROVA_DEFAULT_SOFTENING;
   Kc.price = Price;
   Kc.historyBars = HistoryBars;
   Kc.windowCurve = WindowCurve;
   KcLagBars = LagBars;
   string labels[5] = { "USD", "EUR", "GBP", "CHF", "JPY" };
   return(KestrovaStart(SymbolPrefix, SymbolSuffix, SymbolMap, labels, ""));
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
