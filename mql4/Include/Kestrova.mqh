//+------------------------------------------------------------------+
//| Kestrova.mqh: imports of Kestrova.dll, its status codes and a     |
//| short text for each status.                                       |
//|                                                                   |
//| Put Kestrova.dll (the 32-bit one) into MQL4\Libraries and allow   |
//| DLL imports. Every function works on elements 0 ... count-1 (or   |
//| start ... end-1) of plain arrays of double in element order; it   |
//| never sees the series flag of an array. Pass your own arrays,     |
//| filled oldest bar first, not indicator buffers or Close[].        |
//| The cluster functions smooth the ten pair arrays in place: pass   |
//| copies when the prices are needed afterwards.                     |
//+------------------------------------------------------------------+
#property strict

// BEGIN GENERATED mql-constants: from src/abi/statuses.h by tools/generate; do not edit.
// Largest bar count or window length; smallest non-empty one.
#define KESTROVA_MAX_BARS 750
#define KESTROVA_MIN_BARS 10

// Status codes, returned in place of a result (as an int, or as a double of
// the same value by the functions with a double result).
#define KESTROVA_E_TOO_LONG          (-1)   // the bar count or window length is above 750
#define KESTROVA_E_TOO_SHORT         (-2)   // the bar count is below 10, or the window holds 1 to 9 elements
#define KESTROVA_E_DAMPING_ZERO      (-3)   // damping is 0 (or NaN) while width is not 0
#define KESTROVA_E_WIDTH_NEGATIVE    (-4)   // width is negative or NaN
#define KESTROVA_E_DAMPING_NEGATIVE  (-5)   // damping is negative or NaN
#define KESTROVA_E_WINDOW_REVERSED   (-6)   // the window ends before it starts (end < start)
#define KESTROVA_E_NOT_NORMALISABLE  (-7)   // a series cannot be normalised: its range is zero, or it is zero
                                            // throughout
#define KESTROVA_E_CORRELATION       (-8)   // a correlation is degenerate: an input window is constant or zero
                                            // throughout
#define KESTROVA_E_NOT_CONVERGED     (-9)   // the Taylor sum did not settle within 50 terms
#define KESTROVA_E_SHIFT_TOO_HIGH    (-10)  // shift is above 20
#define KESTROVA_E_SHIFT_TOO_LOW     (-11)  // shift is below -20, or NaN
#define KESTROVA_E_CHANNEL           (-12)  // channel is outside 1 ... 10
#define KESTROVA_E_SOFTENING         (-13)  // softening is below 1e-9, or NaN

// Cluster codes of the raw layer. Blocks: 1 USD, 2 EUR, 3 GBP, 4 CHF, 5 JPY.
// Correlation k (0 ... 5) of currency block b met a series that is zero throughout: -(100 b + 10 + k).
// The index of currency block b is zero throughout, or NaN, and cannot be scaled: -(100 b + 16).
int KestrovaClusterCorrelationCode(const int block, const int k) { return(-(100 * (block) + 10 + (k))); }
int KestrovaClusterScalingCode(const int block) { return(-(100 * (block) + 16)); }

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
// END GENERATED mql-constants

// BEGIN GENERATED mql-imports: from src/abi/exports.cmake by tools/generate; do not edit.
// The parameter the library calls "input" is named "source" here: input is
// a reserved word in MQL.
#import "Kestrova.dll"
// ---- Normalisation
int    NormRange(int start, int end, double top, double bottom, double &series[]);
double NormToTrueMax(int start, int end, double &series[]);
int    NormToHypTan(int start, int end, double &series[]);
// ---- Pair correlation
double GetPairCorrLinear(int start, int end, double &first[], double &second[], double &product[]);
double GetPairCorrShape(int start, int end, double &first[], double &second[], double &product[]);
// ---- Derivative, smoothing, Taylor sum
int    GetFirstDeriv(int start, int end, double scale, double &source[], double &output[]);
int    GetSmoothing(int count, int mode, double width, double damping, double &series[]);
int    GetTaylorSum(int start, int end, double shift, double scale, double &source[], double &output[]);
// ---- Currency cluster engine
double GetRawClusterIndexes(int count, int mode, double width, double damping, double &eurusd[], double &gbpusd[],
                            double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[], double &eurjpy[],
                            double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &usdIndex[],
                            double &eurIndex[], double &gbpIndex[], double &chfIndex[], double &jpyIndex[]);
double GetNDClusterIndexes(int count, int mode, double width, double damping, double shift, double scale,
                           double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                           double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                           double &usdIndex[], double &eurIndex[], double &gbpIndex[], double &chfIndex[],
                           double &jpyIndex[]);
double GetNormDiffIndexPair(int channel, int count, int mode, double width, double damping, double shift, double scale,
                            double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                            double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                            double &pair[], double &base[], double &quote[], double &energy[]);
double GetNormDiffIndexEURUSD(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNormDiffIndexGBPUSD(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNormDiffIndexUSDCHF(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNormDiffIndexUSDJPY(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNormDiffIndexEURGBP(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNormDiffIndexEURCHF(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNormDiffIndexEURJPY(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNormDiffIndexGBPCHF(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNormDiffIndexGBPJPY(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNormDiffIndexCHFJPY(int count, int mode, double width, double damping, double scale, double &eurusd[],
                              double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                              double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                              double &quote[], double &pair[]);
double GetNDIRHTSignals(int channel, int count, int mode, double width, double damping, double shift, double scale,
                        double softening, double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[],
                        double &eurgbp[], double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[],
                        double &chfjpy[], double &pair[], double &base[], double &quote[]);
// ---- Rolling history
double GetRollingRawClusterIndexes(int bars, int first, int threads, int count, int mode, double width, double damping,
                                   double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[],
                                   double &eurgbp[], double &eurchf[], double &eurjpy[], double &gbpchf[],
                                   double &gbpjpy[], double &chfjpy[], double &usdIndex[], double &eurIndex[],
                                   double &gbpIndex[], double &chfIndex[], double &jpyIndex[]);
double GetRollingNDClusterIndexes(int bars, int first, int threads, int count, int mode, double width, double damping,
                                  double shift, double scale, double &eurusd[], double &gbpusd[], double &usdchf[],
                                  double &usdjpy[], double &eurgbp[], double &eurchf[], double &eurjpy[],
                                  double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &usdIndex[],
                                  double &eurIndex[], double &gbpIndex[], double &chfIndex[], double &jpyIndex[]);
double GetRollingNormDiffIndexPair(int bars, int first, int threads, int channel, int count, int mode, double width,
                                   double damping, double shift, double scale, double &eurusd[], double &gbpusd[],
                                   double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                                   double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                                   double &pair[], double &base[], double &quote[], double &energy[]);
double GetRollingNormDiffIndexFamily(int bars, int first, int threads, int channel, int count, int mode, double width,
                                     double damping, double scale, double &eurusd[], double &gbpusd[], double &usdchf[],
                                     double &usdjpy[], double &eurgbp[], double &eurchf[], double &eurjpy[],
                                     double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &base[],
                                     double &quote[], double &pair[]);
double GetRollingNDIRHTSignals(int bars, int first, int threads, int channel, int count, int mode, double width,
                               double damping, double shift, double scale, double softening, double &eurusd[],
                               double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[], double &eurchf[],
                               double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[], double &pair[],
                               double &base[], double &quote[]);
#import
// END GENERATED mql-imports

// BEGIN GENERATED mql-cluster-failed: from src/abi/parameters.cmake by tools/generate; do not edit.
// True when a result of GetRawClusterIndexes and GetRollingRawClusterIndexes
// means that its outputs were not computed: NaN, or a result below -1.0 (the
// raw layer's products of coefficients lie in [-1, 1], so a valid negative
// product is no failure).
bool KestrovaRawClusterFailed(const double result)
{
   return(!MathIsValidNumber(result) || result < -1.0);
}

// True when a result of every other cluster function means that its outputs
// were not computed: NaN, or a result below 0.0 (a status, or a negative
// product that the layers above the raw one pass up in place of their own
// work).
bool KestrovaClusterFailed(const double result)
{
   return(!MathIsValidNumber(result) || result < 0.0);
}
// END GENERATED mql-cluster-failed

// BEGIN GENERATED mql-status-text: from src/abi/statuses.h by tools/generate; do not edit.
// A short text for any result of a Kestrova function: "ok" for a result that
// is not a failure, otherwise what went wrong. Note that GetPairCorrLinear
// may return a coefficient of exactly -1.0 for two opposed windows of valid
// length; only the window length tells it apart from status -1.
string KestrovaStatusText(const double result)
{
   if(!MathIsValidNumber(result))
      return("the result is not a number: an input holds a NaN or an infinity, or a price is zero");
   if(result >= 0.0)
      return("ok");
   if(result != MathRound(result) || result < -516.0)
      return("the raw layer's product of correlation coefficients is negative: the pair series are not all positive, so the layers above it write nothing");
   switch((int)result)
   {
      case KESTROVA_E_TOO_LONG: return("the bar count or window length is above 750");
      case KESTROVA_E_TOO_SHORT: return("the bar count is below 10, or the window holds 1 to 9 elements");
      case KESTROVA_E_DAMPING_ZERO: return("damping is 0 (or NaN) while width is not 0");
      case KESTROVA_E_WIDTH_NEGATIVE: return("width is negative or NaN");
      case KESTROVA_E_DAMPING_NEGATIVE: return("damping is negative or NaN");
      case KESTROVA_E_WINDOW_REVERSED: return("the window ends before it starts (end < start)");
      case KESTROVA_E_NOT_NORMALISABLE: return("a series cannot be normalised: its range is zero, or it is zero throughout");
      case KESTROVA_E_CORRELATION: return("a correlation is degenerate: an input window is constant or zero throughout");
      case KESTROVA_E_NOT_CONVERGED: return("the Taylor sum did not settle within 50 terms");
      case KESTROVA_E_SHIFT_TOO_HIGH: return("shift is above 20");
      case KESTROVA_E_SHIFT_TOO_LOW: return("shift is below -20, or NaN");
      case KESTROVA_E_CHANNEL: return("channel is outside 1 ... 10");
      case KESTROVA_E_SOFTENING: return("softening is below 1e-9, or NaN");
      case -110: return("the USD index: the shape correlation of 1/EURUSD with 1/GBPUSD met a series that is zero throughout");
      case -111: return("the USD index: the shape correlation of 1/EURUSD with USDCHF met a series that is zero throughout");
      case -112: return("the USD index: the shape correlation of 1/EURUSD with USDJPY met a series that is zero throughout");
      case -113: return("the USD index: the shape correlation of 1/GBPUSD with USDJPY met a series that is zero throughout");
      case -114: return("the USD index: the shape correlation of 1/GBPUSD with USDCHF met a series that is zero throughout");
      case -115: return("the USD index: the shape correlation of USDJPY with USDCHF met a series that is zero throughout");
      case -116: return("the USD index is zero throughout, or NaN, and cannot be scaled");
      case -210: return("the EUR index: the shape correlation of EURUSD with EURGBP met a series that is zero throughout");
      case -211: return("the EUR index: the shape correlation of EURUSD with EURCHF met a series that is zero throughout");
      case -212: return("the EUR index: the shape correlation of EURUSD with EURJPY met a series that is zero throughout");
      case -213: return("the EUR index: the shape correlation of EURGBP with EURCHF met a series that is zero throughout");
      case -214: return("the EUR index: the shape correlation of EURGBP with EURJPY met a series that is zero throughout");
      case -215: return("the EUR index: the shape correlation of EURCHF with EURJPY met a series that is zero throughout");
      case -216: return("the EUR index is zero throughout, or NaN, and cannot be scaled");
      case -310: return("the GBP index: the shape correlation of GBPUSD with GBPCHF met a series that is zero throughout");
      case -311: return("the GBP index: the shape correlation of GBPUSD with GBPJPY met a series that is zero throughout");
      case -312: return("the GBP index: the shape correlation of GBPCHF with GBPJPY met a series that is zero throughout");
      case -313: return("the GBP index: the shape correlation of 1/EURGBP with GBPUSD met a series that is zero throughout");
      case -314: return("the GBP index: the shape correlation of 1/EURGBP with GBPCHF met a series that is zero throughout");
      case -315: return("the GBP index: the shape correlation of 1/EURGBP with GBPJPY met a series that is zero throughout");
      case -316: return("the GBP index is zero throughout, or NaN, and cannot be scaled");
      case -410: return("the CHF index: the shape correlation of 1/GBPCHF with 1/USDCHF met a series that is zero throughout");
      case -411: return("the CHF index: the shape correlation of 1/GBPCHF with 1/EURCHF met a series that is zero throughout");
      case -412: return("the CHF index: the shape correlation of 1/GBPCHF with CHFJPY met a series that is zero throughout");
      case -413: return("the CHF index: the shape correlation of 1/USDCHF with 1/EURCHF met a series that is zero throughout");
      case -414: return("the CHF index: the shape correlation of 1/USDCHF with CHFJPY met a series that is zero throughout");
      case -415: return("the CHF index: the shape correlation of 1/EURCHF with CHFJPY met a series that is zero throughout");
      case -416: return("the CHF index is zero throughout, or NaN, and cannot be scaled");
      case -510: return("the JPY index: the shape correlation of 1/GBPJPY with 1/USDJPY met a series that is zero throughout");
      case -511: return("the JPY index: the shape correlation of 1/GBPJPY with 1/EURJPY met a series that is zero throughout");
      case -512: return("the JPY index: the shape correlation of 1/GBPJPY with 1/CHFJPY met a series that is zero throughout");
      case -513: return("the JPY index: the shape correlation of 1/USDJPY with 1/EURJPY met a series that is zero throughout");
      case -514: return("the JPY index: the shape correlation of 1/USDJPY with 1/CHFJPY met a series that is zero throughout");
      case -515: return("the JPY index: the shape correlation of 1/EURJPY with 1/CHFJPY met a series that is zero throughout");
      case -516: return("the JPY index is zero throughout, or NaN, and cannot be scaled");
   }
   return("the raw layer's product of correlation coefficients is negative: the pair series are not all positive, so the layers above it write nothing");
}
// END GENERATED mql-status-text
//+------------------------------------------------------------------+
