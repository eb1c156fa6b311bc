//+------------------------------------------------------------------+
//| KestrovaChart.mqh: feeding the Kestrova cluster functions from a  |
//| chart. The ten pairs' closes are copied into plain arrays, oldest |
//| bar first, each bar matched by its open time; results are copied  |
//| back into indicator buffers, whose index 0 is the newest bar.     |
//+------------------------------------------------------------------+
#property strict

// The ten pairs in the order the cluster functions take them; the same
// order numbers the channels 1 ... 10.
string KestrovaPairNames[10] =
{
   "EURUSD", "GBPUSD", "USDCHF", "USDJPY", "EURGBP", "EURCHF", "EURJPY", "GBPCHF", "GBPJPY", "CHFJPY"
};

// Channel choice for the inputs dialog.
enum KestrovaPairChannel
{
   KestrovaEURUSD = 1,  // EURUSD
   KestrovaGBPUSD = 2,  // GBPUSD
   KestrovaUSDCHF = 3,  // USDCHF
   KestrovaUSDJPY = 4,  // USDJPY
   KestrovaEURGBP = 5,  // EURGBP
   KestrovaEURCHF = 6,  // EURCHF
   KestrovaEURJPY = 7,  // EURJPY
   KestrovaGBPCHF = 8,  // GBPCHF
   KestrovaGBPJPY = 9,  // GBPJPY
   KestrovaCHFJPY = 10  // CHFJPY
};

// Puts the ten symbols (with the broker's suffix) into Market Watch so that
// their history can be read; false, with a message, when one is missing.
bool KestrovaSelectPairs(const string suffix)
{
   for(int p = 0; p < 10; p++)
   {
      string symbol = KestrovaPairNames[p] + suffix;
      if(!SymbolSelect(symbol, true))
      {
         Print("Kestrova: symbol ", symbol, " is not offered here; set the suffix input to the broker's one");
         return(false);
      }
   }
   return(true);
}

// Copies the closes of symbol at the chart's bars firstBar + count - 1
// (oldest) ... firstBar (newest) into dest[0 ... count-1], oldest first.
// Each chart bar takes the symbol's bar found for its open time (iBarShift,
// not exact), so a symbol with a missing bar still lines up. False while
// the symbol's history does not reach back far enough or is still loading.
bool KestrovaLoadCloses(const string symbol, const int firstBar, const int count, double &dest[])
{
   if(ArrayResize(dest, count) != count)
      return(false);
   int bars = iBars(symbol, Period());
   if(bars < count || iTime(symbol, Period(), bars - 1) > Time[firstBar + count - 1])
      return(false);
   for(int j = 0; j < count; j++)
   {
      int shift = iBarShift(symbol, Period(), Time[firstBar + count - 1 - j], false);
      double close = (shift < 0) ? 0.0 : iClose(symbol, Period(), shift);
      if(close <= 0.0)
         return(false);
      dest[j] = close;
   }
   return(true);
}

// Loads the ten pair arrays as above; fresh copies on every call, because
// the cluster functions smooth them in place.
bool KestrovaLoadPairs(const string suffix, const int firstBar, const int count,
                       double &eurusd[], double &gbpusd[], double &usdchf[], double &usdjpy[], double &eurgbp[],
                       double &eurchf[], double &eurjpy[], double &gbpchf[], double &gbpjpy[], double &chfjpy[])
{
   return(KestrovaLoadCloses("EURUSD" + suffix, firstBar, count, eurusd) &&
          KestrovaLoadCloses("GBPUSD" + suffix, firstBar, count, gbpusd) &&
          KestrovaLoadCloses("USDCHF" + suffix, firstBar, count, usdchf) &&
          KestrovaLoadCloses("USDJPY" + suffix, firstBar, count, usdjpy) &&
          KestrovaLoadCloses("EURGBP" + suffix, firstBar, count, eurgbp) &&
          KestrovaLoadCloses("EURCHF" + suffix, firstBar, count, eurchf) &&
          KestrovaLoadCloses("EURJPY" + suffix, firstBar, count, eurjpy) &&
          KestrovaLoadCloses("GBPCHF" + suffix, firstBar, count, gbpchf) &&
          KestrovaLoadCloses("GBPJPY" + suffix, firstBar, count, gbpjpy) &&
          KestrovaLoadCloses("CHFJPY" + suffix, firstBar, count, chfjpy));
}

// Gives an output array the count elements a cluster function writes.
bool KestrovaPrepareOutput(double &values[], const int count)
{
   return(ArrayResize(values, count) == count);
}

// Writes values[0 ... count-1] (oldest first) into an indicator buffer at
// the bars firstBar + count - 1 ... firstBar.
void KestrovaToBuffer(const double &values[], const int firstBar, const int count, double &buffer[])
{
   for(int j = 0; j < count; j++)
      buffer[firstBar + count - 1 - j] = values[j];
}
//+------------------------------------------------------------------+
