//+------------------------------------------------------------------+
//| KestrovaCalls.mqh: the calls of Kestrova.dll the kit makes, each  |
//| checking every array's size against what the call reads or       |
//| writes before it calls. A DLL writes wherever it is told to: an   |
//| array that is too short would be overrun (corrupting the          |
//| terminal's memory) by a DLL that does not refuse the call first.  |
//| The same file serves MQL4 and MQL5; include it after Kestrova.mqh. |
//+------------------------------------------------------------------+

// Kit statuses: returned by these helpers, never by an export, outside the
// library's codes (-1 ... -13 and -110 ... -516).
#define KESTROVA_KIT_E_ARRAY_SHORT (-1001)  // an array holds fewer elements than the call reads or writes

string KestrovaCallFault = "";  // which array was too short, for the last refused call

// BEGIN GENERATED mql-call-lengths: from src/abi/parameters.cmake by tools/generate; do not edit.
// The elements every array of an export must hold, inputs and outputs alike: the value of the
// parameter named.
#define KESTROVA_LENGTH_NormRange                   end
#define KESTROVA_LENGTH_NormToTrueMax               end
#define KESTROVA_LENGTH_NormToHypTan                end
#define KESTROVA_LENGTH_GetPairCorrLinear           end
#define KESTROVA_LENGTH_GetPairCorrShape            end
#define KESTROVA_LENGTH_GetFirstDeriv               end
#define KESTROVA_LENGTH_GetSmoothing                count
#define KESTROVA_LENGTH_GetTaylorSum                end
#define KESTROVA_LENGTH_GetRawClusterIndexes        count
#define KESTROVA_LENGTH_GetNDClusterIndexes         count
#define KESTROVA_LENGTH_GetNormDiffIndexPair        count
#define KESTROVA_LENGTH_GetNormDiffIndexEURUSD      count
#define KESTROVA_LENGTH_GetNormDiffIndexGBPUSD      count
#define KESTROVA_LENGTH_GetNormDiffIndexUSDCHF      count
#define KESTROVA_LENGTH_GetNormDiffIndexUSDJPY      count
#define KESTROVA_LENGTH_GetNormDiffIndexEURGBP      count
#define KESTROVA_LENGTH_GetNormDiffIndexEURCHF      count
#define KESTROVA_LENGTH_GetNormDiffIndexEURJPY      count
#define KESTROVA_LENGTH_GetNormDiffIndexGBPCHF      count
#define KESTROVA_LENGTH_GetNormDiffIndexGBPJPY      count
#define KESTROVA_LENGTH_GetNormDiffIndexCHFJPY      count
#define KESTROVA_LENGTH_GetNDIRHTSignals            count
#define KESTROVA_LENGTH_GetRollingRawClusterIndexes bars
#define KESTROVA_LENGTH_GetRollingNDClusterIndexes  bars
#define KESTROVA_LENGTH_GetRollingNormDiffIndexPair bars
#define KESTROVA_LENGTH_GetRollingNormDiffIndexFamily bars
#define KESTROVA_LENGTH_GetRollingNDIRHTSignals     bars
// END GENERATED mql-call-lengths

// The text of a kit status, or "" for a result that is not one.
string KestrovaKitStatusText(const double result)
{
   if(result == KESTROVA_KIT_E_ARRAY_SHORT)
      return("the kit refused the call before making it: " + KestrovaCallFault);
   return("");
}

// The text of any result of a Kestrova function or of these helpers.
string KestrovaResultText(const double result)
{
   string kit = KestrovaKitStatusText(result);
   return(kit != "" ? kit : KestrovaStatusText(result));
}

// True when `values` holds `need` elements; else names it in KestrovaCallFault.
bool KestrovaFits(const double &values[], const int need, const string name)
{
   if(ArraySize(values) >= need)
      return(true);
   KestrovaCallFault = name + " has " + IntegerToString(ArraySize(values)) + " elements, the call uses " +
                       IntegerToString(need);
   return(false);
}

// The ten pair arrays hold `need` elements each.
bool KestrovaPairsFit(const int need, const double &eurusd[], const double &gbpusd[], const double &usdchf[],
                      const double &usdjpy[], const double &eurgbp[], const double &eurchf[], const double &eurjpy[],
                      const double &gbpchf[], const double &gbpjpy[], const double &chfjpy[])
{
   return(KestrovaFits(eurusd, need, "eurusd") && KestrovaFits(gbpusd, need, "gbpusd") &&
          KestrovaFits(usdchf, need, "usdchf") && KestrovaFits(usdjpy, need, "usdjpy") &&
          KestrovaFits(eurgbp, need, "eurgbp") && KestrovaFits(eurchf, need, "eurchf") &&
          KestrovaFits(eurjpy, need, "eurjpy") && KestrovaFits(gbpchf, need, "gbpchf") &&
          KestrovaFits(gbpjpy, need, "gbpjpy") && KestrovaFits(chfjpy, need, "chfjpy"));
}

// The elements a call over `n` bars uses (a negative n is refused by the
// library before it reads anything).
int KestrovaNeed(const int n)
{
   return(n > 0 ? n : 0);
}

// GetRollingNDClusterIndexes: every array holds `bars` elements (the
// parameter table's lengths, generated above).
double KestrovaRollingND(const int bars, const int first, const int threads, const int count, const int mode,
                         const double width, const double damping, const double shift, const double scale,
                         double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                         double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                         double &usdIndex[], double &eurIndex[], double &gbpIndex[], double &chfIndex[],
                         double &jpyIndex[])
{
   int need = KestrovaNeed(KESTROVA_LENGTH_GetRollingNDClusterIndexes);
   if(!KestrovaPairsFit(need, eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy) ||
      !KestrovaFits(usdIndex, need, "usdIndex") || !KestrovaFits(eurIndex, need, "eurIndex") ||
      !KestrovaFits(gbpIndex, need, "gbpIndex") || !KestrovaFits(chfIndex, need, "chfIndex") ||
      !KestrovaFits(jpyIndex, need, "jpyIndex"))
      return(KESTROVA_KIT_E_ARRAY_SHORT);
   return(GetRollingNDClusterIndexes(bars, first, threads, count, mode, width, damping, shift, scale,
                                     eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy,
                                     usdIndex, eurIndex, gbpIndex, chfIndex, jpyIndex));
}

// GetRollingNDIRHTSignals: every array holds `bars` elements.
double KestrovaRollingSignals(const int bars, const int first, const int threads, const int channel, const int count,
                              const int mode, const double width, const double damping, const double shift,
                              const double scale, const double softening,
                              double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[],
                              double &eurgbp[], double &eurchf[], double &eurjpy[], double &gbpchf[],
                              double &gbpjpy[], double &chfjpy[], double &pair[], double &base[], double &quote[])
{
   int need = KestrovaNeed(KESTROVA_LENGTH_GetRollingNDIRHTSignals);
   if(!KestrovaPairsFit(need, eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy) ||
      !KestrovaFits(pair, need, "pair") || !KestrovaFits(base, need, "base") || !KestrovaFits(quote, need, "quote"))
      return(KESTROVA_KIT_E_ARRAY_SHORT);
   return(GetRollingNDIRHTSignals(bars, first, threads, channel, count, mode, width, damping, shift, scale, softening,
                                  eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy,
                                  pair, base, quote));
}

// GetNDClusterIndexes: every array holds `count` elements.
double KestrovaND(const int count, const int mode, const double width, const double damping, const double shift,
                  const double scale, double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[],
                  double &eurgbp[], double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[],
                  double &chfjpy[], double &usdIndex[], double &eurIndex[], double &gbpIndex[], double &chfIndex[],
                  double &jpyIndex[])
{
   int need = KestrovaNeed(KESTROVA_LENGTH_GetNDClusterIndexes);
   if(!KestrovaPairsFit(need, eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy) ||
      !KestrovaFits(usdIndex, need, "usdIndex") || !KestrovaFits(eurIndex, need, "eurIndex") ||
      !KestrovaFits(gbpIndex, need, "gbpIndex") || !KestrovaFits(chfIndex, need, "chfIndex") ||
      !KestrovaFits(jpyIndex, need, "jpyIndex"))
      return(KESTROVA_KIT_E_ARRAY_SHORT);
   return(GetNDClusterIndexes(count, mode, width, damping, shift, scale,
                              eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy,
                              usdIndex, eurIndex, gbpIndex, chfIndex, jpyIndex));
}

// GetNDIRHTSignals: every array holds `count` elements.
double KestrovaSignals(const int channel, const int count, const int mode, const double width, const double damping,
                       const double shift, const double scale, const double softening,
                       double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                       double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[],
                       double &pair[], double &base[], double &quote[])
{
   int need = KestrovaNeed(KESTROVA_LENGTH_GetNDIRHTSignals);
   if(!KestrovaPairsFit(need, eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy) ||
      !KestrovaFits(pair, need, "pair") || !KestrovaFits(base, need, "base") || !KestrovaFits(quote, need, "quote"))
      return(KESTROVA_KIT_E_ARRAY_SHORT);
   return(GetNDIRHTSignals(channel, count, mode, width, damping, shift, scale, softening,
                           eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy,
                           pair, base, quote));
}
//+------------------------------------------------------------------+
