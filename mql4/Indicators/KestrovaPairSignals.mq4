//+------------------------------------------------------------------+
//| KestrovaPairSignals.mq4                                           |
//| The three bounded signals of one pair from Kestrova.dll in a      |
//| separate window: of the pair's differential index and of its two  |
//| currencies' ND indexes, over the last completed bars of the       |
//| chart, recomputed once per new bar.                               |
//+------------------------------------------------------------------+
#property strict
#property description "Kestrova signals of a pair and of its base and quote currencies."
#property indicator_separate_window
#property indicator_buffers 3
#property indicator_minimum -1.05
#property indicator_maximum 1.05
#property indicator_level1 0.0
#property indicator_color1 clrWhite
#property indicator_color2 clrDodgerBlue
#property indicator_color3 clrOrangeRed

#include <Kestrova.mqh>
#include <KestrovaChart.mqh>

input KestrovaPairChannel Channel = KestrovaEURUSD;  // Pair
input int    BarsToUse = 300;    // Bars to compute (10 ... 750)
input int    SmoothingMode = 1;  // Smoothing: 0 five-point, 1 spectral and five-point
input double Width = 0.0;        // Spectral blur width (0 or more)
input double Damping = 0.01;     // Spectral damping (0 or more; above 0 when width is)
input double Shift = 0.0;        // Taylor step in bars (-20 ... 20; 0: first derivative)
input double Scale = 1.0;        // Factor applied before differentiation
input double Softening = 0.05;   // Softening of the rational map (1e-9 or more)
input string SymbolSuffix = "";  // The broker's suffix of the pair symbols

double PairBuffer[], BaseBuffer[], QuoteBuffer[];
double EurUsd[], GbpUsd[], UsdChf[], UsdJpy[], EurGbp[], EurChf[], EurJpy[], GbpChf[], GbpJpy[], ChfJpy[];
double PairSignal[], BaseSignal[], QuoteSignal[];

datetime DoneForBar = 0;     // open time of the newest bar when last computed
double   ReportedFailure = 0.0;

void SetLine(const int index, double &buffer[], const string label, const int width)
{
   SetIndexBuffer(index, buffer);
   SetIndexStyle(index, DRAW_LINE, STYLE_SOLID, width);
   SetIndexLabel(index, label);
   SetIndexEmptyValue(index, EMPTY_VALUE);
}

int OnInit()
{
   if(!MQLInfoInteger(MQL_DLLS_ALLOWED))
   {
      Alert("Kestrova signals: allow DLL imports for this indicator (its Common tab).");
      return(INIT_FAILED);
   }
   if(BarsToUse < KESTROVA_MIN_BARS || BarsToUse > KESTROVA_MAX_BARS)
   {
      Alert("Kestrova signals: BarsToUse must lie in 10 ... 750.");
      return(INIT_PARAMETERS_INCORRECT);
   }
   if(!KestrovaSelectPairs(SymbolSuffix))
      return(INIT_FAILED);

   string pair = KestrovaPairNames[(int)Channel - 1];
   SetLine(0, PairBuffer, pair, 2);
   SetLine(1, BaseBuffer, StringSubstr(pair, 0, 3), 1);
   SetLine(2, QuoteBuffer, StringSubstr(pair, 3, 3), 1);
   IndicatorShortName(StringFormat("Kestrova signals %s (%d bars, softening %g)", pair, BarsToUse, Softening));
   IndicatorDigits(4);
   DoneForBar = 0;
   return(INIT_SUCCEEDED);
}

int OnCalculate(const int rates_total, const int prev_calculated, const datetime &time[],
                const double &open[], const double &high[], const double &low[], const double &close[],
                const long &tick_volume[], const long &volume[], const int &spread[])
{
   // Bar 0 is still forming: use the BarsToUse completed bars 1 ... BarsToUse.
   if(rates_total < BarsToUse + 1 || Time[0] == DoneForBar)
      return(rates_total);
   if(!KestrovaLoadPairs(SymbolSuffix, 1, BarsToUse,
                         EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy))
      return(rates_total);  // some history is still loading: try again on the next tick
   if(!KestrovaPrepareOutput(PairSignal, BarsToUse) || !KestrovaPrepareOutput(BaseSignal, BarsToUse) ||
      !KestrovaPrepareOutput(QuoteSignal, BarsToUse))
      return(rates_total);

   double result = GetNDIRHTSignals((int)Channel, BarsToUse, SmoothingMode, Width, Damping, Shift, Scale, Softening,
                                    EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                                    PairSignal, BaseSignal, QuoteSignal);
   DoneForBar = Time[0];

   // The whole window is rescaled on every computation: clear what is left.
   ArrayInitialize(PairBuffer, EMPTY_VALUE);
   ArrayInitialize(BaseBuffer, EMPTY_VALUE);
   ArrayInitialize(QuoteBuffer, EMPTY_VALUE);
   if(KestrovaClusterFailed(result))
   {
      if(result != ReportedFailure)
         Print("Kestrova signals: ", DoubleToString(result, 4), ": ", KestrovaStatusText(result));
      ReportedFailure = result;
      return(rates_total);
   }
   ReportedFailure = 0.0;
   KestrovaToBuffer(PairSignal, 1, BarsToUse, PairBuffer);
   KestrovaToBuffer(BaseSignal, 1, BarsToUse, BaseBuffer);
   KestrovaToBuffer(QuoteSignal, 1, BarsToUse, QuoteBuffer);
   return(rates_total);
}
//+------------------------------------------------------------------+
