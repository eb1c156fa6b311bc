//+------------------------------------------------------------------+
//| Kestrova.mqh: imports of Kestrova.dll, its status codes and a     |
//| short text for each status.                                       |
//|                                                                   |
//| Put Kestrova.dll (the 64-bit one) into MQL5\Libraries and allow   |
//| DLL imports. Every function works on elements 0 ... count-1 (or   |
//| start ... end-1) of plain arrays of double in element order; it   |
//| never sees the series flag of an array. Pass your own arrays,     |
//| filled oldest bar first, not indicator buffers or Close[].        |
//| The cluster functions smooth the ten pair arrays in place: pass   |
//| copies when the prices are needed afterwards.                     |
//+------------------------------------------------------------------+
#property strict

// Largest bar count or window length; smallest non-empty one.
#define KESTROVA_MAX_BARS 750
#define KESTROVA_MIN_BARS 10

// Status codes, returned in place of a result (as an int, or as a double of
// the same value by the functions with a double result).
#define KESTROVA_E_TOO_LONG          (-1)   // count or window length above 750
#define KESTROVA_E_TOO_SHORT         (-2)   // count below 10, or window length 1 ... 9
#define KESTROVA_E_DAMPING_ZERO      (-3)   // damping is 0 (or NaN) while width is not
#define KESTROVA_E_WIDTH_NEGATIVE    (-4)   // width negative or NaN
#define KESTROVA_E_DAMPING_NEGATIVE  (-5)   // damping negative or NaN
#define KESTROVA_E_WINDOW_REVERSED   (-6)   // end < start
#define KESTROVA_E_NOT_NORMALISABLE  (-7)   // zero range, or zero largest magnitude
#define KESTROVA_E_CORRELATION       (-8)   // degenerate correlation input
#define KESTROVA_E_NOT_CONVERGED     (-9)   // Taylor sum still above threshold after 50 terms
#define KESTROVA_E_SHIFT_TOO_HIGH    (-10)  // shift above 20
#define KESTROVA_E_SHIFT_TOO_LOW     (-11)  // shift below -20, or NaN
#define KESTROVA_E_CHANNEL           (-12)  // channel outside 1 ... 10
#define KESTROVA_E_SOFTENING         (-13)  // softening below 1e-9, or NaN

// Cluster codes of the raw layer. Blocks: 1 USD, 2 EUR, 3 GBP, 4 CHF, 5 JPY.
// Correlation k (0 ... 5) of block b met a series that is zero throughout:
// -(100 b + 10 + k). The index of block b could not be scaled: -(100 b + 16).
int KestrovaClusterCorrelationCode(const int block, const int k) { return(-(100 * block + 10 + k)); }
int KestrovaClusterScalingCode(const int block) { return(-(100 * block + 16)); }

// Channels of GetNormDiffIndexPair and GetNDIRHTSignals, in the order of the
// ten pair arrays.
#define KESTROVA_CHANNEL_EURUSD 1
#define KESTROVA_CHANNEL_GBPUSD 2
#define KESTROVA_CHANNEL_USDCHF 3
#define KESTROVA_CHANNEL_USDJPY 4
#define KESTROVA_CHANNEL_EURGBP 5
#define KESTROVA_CHANNEL_EURCHF 6
#define KESTROVA_CHANNEL_EURJPY 7
#define KESTROVA_CHANNEL_GBPCHF 8
#define KESTROVA_CHANNEL_GBPJPY 9
#define KESTROVA_CHANNEL_CHFJPY 10

// The parameter the library calls "input" is named "source" here: input is
// a reserved word in MQL4.
#import "Kestrova.dll"
// Normalisation of series[start ... end-1], in place.
int    NormRange(int start, int end, double top, double bottom, double &series[]);
double NormToTrueMax(int start, int end, double &series[]);
int    NormToHypTan(int start, int end, double &series[]);
// Correlation of two windows; writes the weighted product series.
double GetPairCorrLinear(int start, int end, double &first[], double &second[], double &product[]);
double GetPairCorrShape(int start, int end, double &first[], double &second[], double &product[]);
// Smoothed first derivative, smoothing in place, Taylor-series change.
int    GetFirstDeriv(int start, int end, double scale, double &source[], double &output[]);
int    GetSmoothing(int count, int mode, double width, double damping, double &series[]);
int    GetTaylorSum(int start, int end, double shift, double scale, double &source[], double &output[]);
// Cluster engine. The ten pair arrays come in this order and are smoothed
// in place: eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf,
// gbpjpy, chfjpy.
double GetRawClusterIndexes(int count, int mode, double width, double damping,
                            double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                            double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                            double &usdIndex[], double &eurIndex[], double &gbpIndex[], double &chfIndex[], double &jpyIndex[]);
double GetNDClusterIndexes(int count, int mode, double width, double damping, double shift, double scale,
                           double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                           double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                           double &usdIndex[], double &eurIndex[], double &gbpIndex[], double &chfIndex[], double &jpyIndex[]);
double GetNormDiffIndexPair(int channel, int count, int mode, double width, double damping, double shift, double scale,
                            double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                            double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                            double &pair[], double &base[], double &quote[], double &energy[]);
double GetNormDiffIndexEURUSD(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNormDiffIndexGBPUSD(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNormDiffIndexUSDCHF(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNormDiffIndexUSDJPY(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNormDiffIndexEURGBP(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNormDiffIndexEURCHF(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNormDiffIndexEURJPY(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNormDiffIndexGBPCHF(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNormDiffIndexGBPJPY(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNormDiffIndexCHFJPY(int count, int mode, double width, double damping, double scale,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                              double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                              double &base[], double &quote[], double &pair[]);
double GetNDIRHTSignals(int channel, int count, int mode, double width, double damping, double shift, double scale,
                        double softening,
                        double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                        double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                        double &pair[], double &base[], double &quote[]);
#import

// Rolling history (until the generated block carries them).
#import "Kestrova.dll"
double GetRollingNDClusterIndexes(int bars, int first, int threads, int count, int mode, double width, double damping,
                                  double shift, double scale,
                                  double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                                   double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                                  double &usdIndex[], double &eurIndex[], double &gbpIndex[], double &chfIndex[], double &jpyIndex[]);
double GetRollingNDIRHTSignals(int bars, int first, int threads, int channel, int count, int mode, double width,
                               double damping, double shift, double scale, double softening,
                               double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                                   double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                               double &pair[], double &base[], double &quote[]);
#import

// True when a result of a cluster function means that its outputs were not
// computed: a status code, a NaN, or a negative coefficient product (which
// the layers above the raw one pass up in place of their own work).
bool KestrovaClusterFailed(const double result)
{
   return(!MathIsValidNumber(result) || result < 0.0);
}

// The series each correlation of the raw layer compares, by block (USD,
// EUR, GBP, CHF, JPY) and correlation 0 ... 5; 1/X is the reciprocal of X.
string KestrovaCurrencyNames[5] = { "USD", "EUR", "GBP", "CHF", "JPY" };
string KestrovaClusterOperands[30] =
{
   "1/EURUSD with 1/GBPUSD", "1/EURUSD with USDCHF", "1/EURUSD with USDJPY",
   "1/GBPUSD with USDJPY", "1/GBPUSD with USDCHF", "USDJPY with USDCHF",
   "EURUSD with EURGBP", "EURUSD with EURCHF", "EURUSD with EURJPY",
   "EURGBP with EURCHF", "EURGBP with EURJPY", "EURCHF with EURJPY",
   "GBPUSD with GBPCHF", "GBPUSD with GBPJPY", "GBPCHF with GBPJPY",
   "1/EURGBP with GBPUSD", "1/EURGBP with GBPCHF", "1/EURGBP with GBPJPY",
   "1/GBPCHF with 1/USDCHF", "1/GBPCHF with 1/EURCHF", "1/GBPCHF with CHFJPY",
   "1/USDCHF with 1/EURCHF", "1/USDCHF with CHFJPY", "1/EURCHF with CHFJPY",
   "1/GBPJPY with 1/USDJPY", "1/GBPJPY with 1/EURJPY", "1/GBPJPY with 1/CHFJPY",
   "1/USDJPY with 1/EURJPY", "1/USDJPY with 1/CHFJPY", "1/EURJPY with 1/CHFJPY"
};

// A short text for any result of a Kestrova function: "ok" for a result that
// is not a failure, otherwise what went wrong. Note that GetPairCorrLinear
// may return a coefficient of exactly -1.0 for two opposed windows of valid
// length; only the window length tells it apart from status -1.
string KestrovaStatusText(const double result)
{
   if(!MathIsValidNumber(result))
      return("result is not a number: an input holds a NaN or an infinity");
   if(result >= 0.0)
      return("ok");
   if(result != MathRound(result) || result < -516.0)
      return("negative coefficient product: the pair series are not all positive");

   int code = (int)result;
   switch(code)
   {
      case KESTROVA_E_TOO_LONG:         return("too many bars: count or window length above 750");
      case KESTROVA_E_TOO_SHORT:        return("too few bars: count below 10, or a window of 1 to 9 elements");
      case KESTROVA_E_DAMPING_ZERO:     return("damping must not be 0 while width is not 0");
      case KESTROVA_E_WIDTH_NEGATIVE:   return("width is negative or not a number");
      case KESTROVA_E_DAMPING_NEGATIVE: return("damping is negative or not a number");
      case KESTROVA_E_WINDOW_REVERSED:  return("the window ends before it starts (end < start)");
      case KESTROVA_E_NOT_NORMALISABLE: return("cannot normalise: the series is constant, or zero throughout");
      case KESTROVA_E_CORRELATION:      return("cannot correlate: an input window is constant or zero throughout");
      case KESTROVA_E_NOT_CONVERGED:    return("the Taylor sum did not settle within 50 terms: lower scale or shift");
      case KESTROVA_E_SHIFT_TOO_HIGH:   return("shift is above 20");
      case KESTROVA_E_SHIFT_TOO_LOW:    return("shift is below -20 or not a number");
      case KESTROVA_E_CHANNEL:          return("channel is outside 1 ... 10");
      case KESTROVA_E_SOFTENING:        return("softening is below 1e-9 or not a number");
   }

   int block = (-code) / 100;
   int k = (-code) % 100 - 10;
   if(block >= 1 && block <= 5 && k >= 0 && k <= 5)
      return(KestrovaCurrencyNames[block - 1] + " index: the correlation of " +
             KestrovaClusterOperands[(block - 1) * 6 + k] +
             " met a series that is zero throughout");
   if(block >= 1 && block <= 5 && k == 6)
      return(KestrovaCurrencyNames[block - 1] + " index is zero throughout (or not a number) and cannot be scaled");
   return("negative coefficient product: the pair series are not all positive");
}
//+------------------------------------------------------------------+
