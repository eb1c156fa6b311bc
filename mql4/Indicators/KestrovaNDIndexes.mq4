//+------------------------------------------------------------------+
//| KestrovaNDIndexes.mq4                                             |
//| The five normalised differential currency indexes (USD, EUR, GBP, |
//| CHF, JPY) of Kestrova.dll in a separate window, over the last     |
//| completed bars of the chart, recomputed once per new bar.         |
//+------------------------------------------------------------------+
#property strict
#property description "Kestrova ND cluster indexes of USD, EUR, GBP, CHF and JPY."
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

#include <Kestrova.mqh>
#include <KestrovaChart.mqh>

input int    BarsToUse = 300;    // Bars to compute (10 ... 750)
input int    SmoothingMode = 1;  // Smoothing: 0 five-point, 1 spectral and five-point
input double Width = 0.0;        // Spectral blur width (0 or more)
input double Damping = 0.01;     // Spectral damping (0 or more; above 0 when width is)
input double Shift = 0.0;        // Taylor step in bars (-20 ... 20; 0: first derivative)
input double Scale = 1.0;        // Factor applied before differentiation
input string SymbolSuffix = "";  // The broker's suffix of the pair symbols

double UsdBuffer[], EurBuffer[], GbpBuffer[], ChfBuffer[], JpyBuffer[];
double EurUsd[], GbpUsd[], UsdChf[], UsdJpy[], EurGbp[], EurChf[], EurJpy[], GbpChf[], GbpJpy[], ChfJpy[];
double Usd[], Eur[], Gbp[], Chf[], Jpy[];

datetime DoneForBar = 0;     // open time of the newest bar when last computed
double   ReportedFailure = 0.0;

void SetLine(const int index, double &buffer[], const string label)
{
   SetIndexBuffer(index, buffer);
   SetIndexStyle(index, DRAW_LINE);
   SetIndexLabel(index, label);
   SetIndexEmptyValue(index, EMPTY_VALUE);
}

int OnInit()
{
   if(!MQLInfoInteger(MQL_DLLS_ALLOWED))
   {
      Alert("Kestrova ND: allow DLL imports for this indicator (its Common tab).");
      return(INIT_FAILED);
   }
   if(BarsToUse < KESTROVA_MIN_BARS || BarsToUse > KESTROVA_MAX_BARS)
   {
      Alert("Kestrova ND: BarsToUse must lie in 10 ... 750.");
      return(INIT_PARAMETERS_INCORRECT);
   }
   if(!KestrovaSelectPairs(SymbolSuffix))
      return(INIT_FAILED);

   SetLine(0, UsdBuffer, "USD");
   SetLine(1, EurBuffer, "EUR");
   SetLine(2, GbpBuffer, "GBP");
   SetLine(3, ChfBuffer, "CHF");
   SetLine(4, JpyBuffer, "JPY");
   IndicatorShortName(StringFormat("Kestrova ND (%d bars, shift %g)", BarsToUse, Shift));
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
   if(!KestrovaPrepareOutput(Usd, BarsToUse) || !KestrovaPrepareOutput(Eur, BarsToUse) ||
      !KestrovaPrepareOutput(Gbp, BarsToUse) || !KestrovaPrepareOutput(Chf, BarsToUse) ||
      !KestrovaPrepareOutput(Jpy, BarsToUse))
      return(rates_total);

   double result = GetNDClusterIndexes(BarsToUse, SmoothingMode, Width, Damping, Shift, Scale,
                                       EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                                       Usd, Eur, Gbp, Chf, Jpy);
   DoneForBar = Time[0];

   // The whole window is rescaled on every computation: clear what is left.
   ArrayInitialize(UsdBuffer, EMPTY_VALUE);
   ArrayInitialize(EurBuffer, EMPTY_VALUE);
   ArrayInitialize(GbpBuffer, EMPTY_VALUE);
   ArrayInitialize(ChfBuffer, EMPTY_VALUE);
   ArrayInitialize(JpyBuffer, EMPTY_VALUE);
   if(KestrovaClusterFailed(result))
   {
      if(result != ReportedFailure)
         Print("Kestrova ND: ", DoubleToString(result, 4), ": ", KestrovaStatusText(result));
      ReportedFailure = result;
      return(rates_total);
   }
   ReportedFailure = 0.0;
   KestrovaToBuffer(Usd, 1, BarsToUse, UsdBuffer);
   KestrovaToBuffer(Eur, 1, BarsToUse, EurBuffer);
   KestrovaToBuffer(Gbp, 1, BarsToUse, GbpBuffer);
   KestrovaToBuffer(Chf, 1, BarsToUse, ChfBuffer);
   KestrovaToBuffer(Jpy, 1, BarsToUse, JpyBuffer);
   return(rates_total);
}
//+------------------------------------------------------------------+
