//+------------------------------------------------------------------+
//| KestrovaChartState.mqh: what the sample indicators' engine keeps  |
//| (settings, buffers, the bars gathered for the library). The same  |
//| file serves MQL4 and MQL5; KestrovaChart.mqh of each includes it. |
//+------------------------------------------------------------------+
#include <KestrovaSymbols.mqh>
#include <KestrovaSlices.mqh>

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
datetime KcDoneTime = 0;     // open time of the newest bar handled (computed, being computed, or a gap); 0: none
datetime KcSpanStart = 0;    // open time of the oldest bar the computed windows read
datetime KcOldestTime = 0;   // the latest of the ten symbols' oldest bar times, as last read
int      KcSpanBars[10];     // bars of each symbol from KcSpanStart to KcDoneTime, as read
string   KcState = "";       // the state last shown; "": up to date
string   KcLabel = "";       // this instance's text object on the chart; "": none yet
int      KcTimerMs = 0;      // the period of the timer set; 0: none
bool     KcSymbolsSelected = false;  // the ten symbols are in Market Watch
int      KcRatesTotal = 0;   // rates_total of the last OnCalculate
int      KcLagBars = 2;      // chart bars a symbol may lag before the state names it
bool     KcInert = false;    // the settings leave nothing to compute (the state says why)
string   KcBadSeen = "";     // the bad bars already reported, as ";SYMBOL@time;"
string   KcBadNote = "";     // the first bad bars, for the state; "": none
int      KcBadCount = 0;     // bad bars reported
string   KcLibraryNote = ""; // what the library returned on the last computation; "": success
datetime KcNewest[10];       // each symbol's newest bar time, as last read
int      KcSeenBars = 0;     // chart bars at the last update: more now are new buffer elements
int      KcDoneShift = 0;    // the chart shift of KcDoneTime at the last update

// The shared bars of the drawn span, oldest first: what a change in another
// symbol's past is compared with, to find the windows it touches. Bars
// KcAxisFirst ... are the computed ones (the targets), those before them
// only fill the oldest windows.
datetime KcAxis[];
int      KcAxisFirst = 0;

// The bars all ten symbols share, gathered for the computation at hand
// (oldest first): the chart shift and time of each when gathered, the ten
// pairs' prices, whether its window is still to compute, and the outputs.
int      KcShift[];
datetime KcTime[];
int      KcTodo[];
double KcEurUsd[], KcGbpUsd[], KcUsdChf[], KcUsdJpy[], KcEurGbp[], KcEurChf[], KcEurJpy[], KcGbpChf[], KcGbpJpy[], KcChfJpy[];
double KcOut0[], KcOut1[], KcOut2[], KcOut3[], KcOut4[];

// The computation in slices over the gathered bars, newest first, one
// slice per event (KestrovaSlices.mqh sizes them).
bool     KcJobActive = false;
int      KcJobBars = 0;        // chart bars when gathered (shifts move as bars arrive)
int      KcJobN = 0;           // bars gathered
int      KcJobLeft = 0;        // windows still to compute
int      KcJobTotal = 0;       // windows of the job
int      KcJobNext = 0;        // gathered bars below this index are still to look at
double   KcJobResult = 0.0;    // the first failure the library returned; 0 while none
int      KcJobFailedBar = -1;  // the gathered bar of the first window that failed
int      KcSliceWindows = KESTROVA_FIRST_SLICE_WINDOWS;  // windows of the next slice
ulong    KcJobStarted = 0;     // GetMicrosecondCount() when the job began
ulong    KcLongestSlice = 0;   // the longest slice of the job, in microseconds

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

void KcStoreBar(const int i, const int shift, const datetime time, const double &row[])
{
   if(ArraySize(KcShift) <= i)
   {
      ArrayResize(KcShift, i + 1, 1024);
      ArrayResize(KcTime, i + 1, 1024);
   }
   KcShift[i] = shift;
   KcTime[i] = time;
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
      datetime t = KcTime[i];
      KcTime[i] = KcTime[j];
      KcTime[j] = t;
   }
   KcReverse(KcEurUsd, n); KcReverse(KcGbpUsd, n); KcReverse(KcUsdChf, n); KcReverse(KcUsdJpy, n);
   KcReverse(KcEurGbp, n); KcReverse(KcEurChf, n); KcReverse(KcEurJpy, n); KcReverse(KcGbpChf, n);
   KcReverse(KcGbpJpy, n); KcReverse(KcChfJpy, n);
}

// A bar's prices the layers can use, by the rule of the tool's readers: its
// open, high, low and close positive finite numbers, high not below low,
// open and close within [low, high].
bool KcUsableBar(const double open, const double high, const double low, const double close)
{
   if(!(open > 0.0) || !(high > 0.0) || !(low > 0.0) || !(close > 0.0))
      return(false);
   if(!MathIsValidNumber(open) || !MathIsValidNumber(high) || !MathIsValidNumber(low) || !MathIsValidNumber(close))
      return(false);
   return(high >= low && open >= low && open <= high && close >= low && close <= high);
}

// A bar of symbol at `time` whose prices cannot be used is left out as a
// gap: printed once, and named in the state.
void KcNoteBadBar(const string symbol, const datetime time)
{
   string key = ";" + symbol + "@" + IntegerToString((long)time) + ";";
   if(StringFind(KcBadSeen, key) >= 0)
      return;
   KcBadSeen += key;
   string where = symbol + " " + TimeToString(time);
   Print(Kc.name, ": the ", where, " bar has a price that cannot be used (zero, negative, not a number, or ",
         "outside its bar's range): it is left out, as a bar ", symbol, " lacks");
   KcBadCount++;
   if(KcBadCount <= 3)
      KcBadNote = (KcBadNote == "") ? where : KcBadNote + ", " + where;
}
//+------------------------------------------------------------------+
