//+------------------------------------------------------------------+
//| KestrovaInputs.mqh: the choices of the Kestrova programs' inputs  |
//| dialogs and their defaults. The same file serves MQL4 and MQL5.   |
//|                                                                   |
//| The layer defaults are generated from the library's parameter     |
//| table, which the kestrova tool starts from too, so that an        |
//| indicator left at its defaults shows the numbers the tool writes  |
//| for the same history exports.                                     |
//+------------------------------------------------------------------+

// BEGIN GENERATED mql-defaults: from src/abi/parameters.cmake by tools/generate; do not edit.
// The smoothing of the ten pair series, as the tool's --mode.
enum KestrovaSmoothing
{
   KestrovaFivePoint = 0,     // Five-point smoothing only
   KestrovaSpectral = 1       // Spectral filter, then five-point smoothing
};

// The chart's pair: a channel the kit's programs take and replace before they call the library.
#define KESTROVA_CHANNEL_CHART_PAIR 0

// Layer parameters, as the tool's options of the same names.
#define KESTROVA_DEFAULT_CHANNEL   KestrovaChartPair
#define KESTROVA_DEFAULT_COUNT     100
#define KESTROVA_DEFAULT_MODE      KestrovaSpectral
#define KESTROVA_DEFAULT_WIDTH     0.0
#define KESTROVA_DEFAULT_DAMPING   1.0
#define KESTROVA_DEFAULT_SHIFT     0.0
#define KESTROVA_DEFAULT_SCALE     1.0
#define KESTROVA_DEFAULT_SOFTENING 0.1

// A pair by its channel: the order of the ten pair arrays (and the front-only
// channels, such as the chart's pair).
enum KestrovaPairChannel
{
   KestrovaChartPair = 0, // The chart's pair
   KestrovaEURUSD = 1, // EURUSD
   KestrovaGBPUSD = 2, // GBPUSD
   KestrovaUSDCHF = 3, // USDCHF
   KestrovaUSDJPY = 4, // USDJPY
   KestrovaEURGBP = 5, // EURGBP
   KestrovaEURCHF = 6, // EURCHF
   KestrovaEURJPY = 7, // EURJPY
   KestrovaGBPCHF = 8, // GBPCHF
   KestrovaGBPJPY = 9, // GBPJPY
   KestrovaCHFJPY = 10 // CHFJPY
};

// The ten pairs in channel order.
string KestrovaPairNames[10] =
{
   "EURUSD", "GBPUSD", "USDCHF", "USDJPY", "EURGBP", "EURCHF", "EURJPY", "GBPCHF", "GBPJPY", "CHFJPY"
};
// END GENERATED mql-defaults

// Closed bars an indicator computes when it loads (each from its own
// window); new bars are added to them as they close.
#define KESTROVA_DEFAULT_HISTORY_BARS 2000

// Seconds between two attempts while the history of a symbol is loading.
#define KESTROVA_RETRY_SECONDS 2

// Chart bars a symbol may lag behind the chart before the state names it.
#define KESTROVA_DEFAULT_LAG_BARS 2

// The price of each bar that goes into the layers, as the tool's --price.
enum KestrovaPrice
{
   KestrovaPriceClose = 0,    // Close
   KestrovaPriceOpen = 1,     // Open
   KestrovaPriceHigh = 2,     // High
   KestrovaPriceLow = 3,      // Low
   KestrovaPriceTypical = 4   // Typical: (high + low + close) / 3
};

// The price of a bar from its open, high, low and close: the typical price
// is summed in the tool's order, so both give the same double.
double KestrovaBarPrice(const KestrovaPrice price, const double open, const double high, const double low,
                        const double close)
{
   switch(price)
   {
      case KestrovaPriceOpen:    return(open);
      case KestrovaPriceHigh:    return(high);
      case KestrovaPriceLow:     return(low);
      case KestrovaPriceTypical: return((high + low + close) / 3.0);
      default:                   return(close);
   }
}
//+------------------------------------------------------------------+
