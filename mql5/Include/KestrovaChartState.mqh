//+------------------------------------------------------------------+
//| KestrovaChartState.mqh: what the sample indicators' engine keeps  |
//| (settings, buffers, the bars gathered for the library). The same  |
//| file serves MQL4 and MQL5; KestrovaChart.mqh of each includes it. |
//+------------------------------------------------------------------+
#include <KestrovaSymbols.mqh>

#define KESTROVA_LAYER_ND      1
#define KESTROVA_LAYER_SIGNALS 2

// What an indicator computes, filled from its inputs before KestrovaStart.
struct KestrovaSettings
{
   string        name;          // "Kestrova ND": the short name, head of every message
   int           layer;         // KESTROVA_LAYER_ND or KESTROVA_LAYER_SIGNALS
   int           channel;       // the pair of the signals layer, 1 ... 10
   int           count;
   int           mode;
   double        width;
   double        damping;
   double        shift;
   double        scale;
   double        softening;
   KestrovaPrice price;
   int           historyBars;   // closed bars computed on load
   bool          windowCurve;   // true: the newest window's curve instead of the rolling history
};

KestrovaSettings Kc;

// The indicator buffers, indexed as series (index 0 is the current bar) on
// both platforms. The ND layer uses all five (USD, EUR, GBP, CHF, JPY), the
// signals layer the first three (pair, base, quote).
double KestrovaBuffer0[], KestrovaBuffer1[], KestrovaBuffer2[], KestrovaBuffer3[], KestrovaBuffer4[];
int    KcOutputs = 5;

string   KcSymbols[10];
datetime KcDoneTime = 0;     // open time of the newest bar computed; 0: nothing computed
datetime KcSpanStart = 0;    // open time of the oldest bar the computed windows read
int      KcSpanBars[10];     // bars of each symbol from KcSpanStart to KcDoneTime, as read
string   KcState = "";       // the state last shown; "": up to date
bool     KcTimerOn = false;
bool     KcSymbolsSelected = false;  // the ten symbols are in Market Watch
int      KcRatesTotal = 0;   // rates_total of the last OnCalculate

// The bars all ten symbols share, oldest first: the chart shift of each,
// the ten pairs' prices, and the layer's outputs.
int    KcShift[];
double KcEurUsd[], KcGbpUsd[], KcUsdChf[], KcUsdJpy[], KcEurGbp[], KcEurChf[], KcEurJpy[], KcGbpChf[], KcGbpJpy[], KcChfJpy[];
double KcOut0[], KcOut1[], KcOut2[], KcOut3[], KcOut4[];

int KcMin(const int a, const int b)
{
   return(a < b ? a : b);
}

// Bars of the chart that the buffers hold.
int KcChartBars()
{
   return(KcMin(KcRatesTotal, ArraySize(KestrovaBuffer0)));
}

void KcSetValue(const int output, const int shift, const double value)
{
   // A NaN (a window the library could not compute) is not drawn.
   double shown = MathIsValidNumber(value) ? value : EMPTY_VALUE;
   switch(output)
   {
      case 0: KestrovaBuffer0[shift] = shown; break;
      case 1: KestrovaBuffer1[shift] = shown; break;
      case 2: KestrovaBuffer2[shift] = shown; break;
      case 3: KestrovaBuffer3[shift] = shown; break;
      default: KestrovaBuffer4[shift] = shown; break;
   }
}

// Bars newest ... oldest (shifts) of every buffer in use become empty.
void KcClear(const int newest, const int oldest)
{
   for(int s = newest; s <= oldest; s++)
      for(int k = 0; k < KcOutputs; k++)
         KcSetValue(k, s, EMPTY_VALUE);
}

// Appends one shared bar (newest first while gathering).
void KcStore(double &values[], const int i, const double value)
{
   if(ArraySize(values) <= i)
      ArrayResize(values, i + 1, 1024);
   values[i] = value;
}

void KcStoreBar(const int i, const int shift, const double &row[])
{
   if(ArraySize(KcShift) <= i)
      ArrayResize(KcShift, i + 1, 1024);
   KcShift[i] = shift;
   KcStore(KcEurUsd, i, row[0]); KcStore(KcGbpUsd, i, row[1]); KcStore(KcUsdChf, i, row[2]);
   KcStore(KcUsdJpy, i, row[3]); KcStore(KcEurGbp, i, row[4]); KcStore(KcEurChf, i, row[5]);
   KcStore(KcEurJpy, i, row[6]); KcStore(KcGbpChf, i, row[7]); KcStore(KcGbpJpy, i, row[8]);
   KcStore(KcChfJpy, i, row[9]);
}

void KcReverse(double &values[], const int n)
{
   for(int i = 0, j = n - 1; i < j; i++, j--)
   {
      double v = values[i];
      values[i] = values[j];
      values[j] = v;
   }
}

// Turns the n bars gathered newest first into oldest first.
void KcReverseBars(const int n)
{
   for(int i = 0, j = n - 1; i < j; i++, j--)
   {
      int v = KcShift[i];
      KcShift[i] = KcShift[j];
      KcShift[j] = v;
   }
   KcReverse(KcEurUsd, n); KcReverse(KcGbpUsd, n); KcReverse(KcUsdChf, n); KcReverse(KcUsdJpy, n);
   KcReverse(KcEurGbp, n); KcReverse(KcEurChf, n); KcReverse(KcEurJpy, n); KcReverse(KcGbpChf, n);
   KcReverse(KcGbpJpy, n); KcReverse(KcChfJpy, n);
}

string KcLoadingText(const string symbol)
{
   return("loading the " + symbol + " history, retrying every " + IntegerToString(KESTROVA_RETRY_SECONDS) + " s");
}
//+------------------------------------------------------------------+
