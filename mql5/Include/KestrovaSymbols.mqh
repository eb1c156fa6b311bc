//+------------------------------------------------------------------+
//| KestrovaSymbols.mqh: the broker's symbols of the ten pairs. The   |
//| same file serves MQL4 and MQL5.                                   |
//|                                                                   |
//| A pair's symbol is prefix + pair + suffix ("m" gives EURUSDm, a   |
//| prefix "FX." gives FX.EURUSD), unless the map names it: entries   |
//| PAIR=SYMBOL separated by commas or semicolons, for symbols that   |
//| are renamed ("GBPUSD=Cable, EURUSD=EURUSD.r").                    |
//+------------------------------------------------------------------+
#include <KestrovaInputs.mqh>

// The text without the spaces, tabs and line breaks around it.
string KestrovaTrim(const string text)
{
   int begin = 0;
   int end = StringLen(text);
   while(begin < end && StringGetCharacter(text, begin) <= ' ')
      begin++;
   while(end > begin && StringGetCharacter(text, end - 1) <= ' ')
      end--;
   if(end == begin)
      return("");
   return(StringSubstr(text, begin, end - begin));
}

// The channel index 0 ... 9 of a pair name in any case, or -1.
int KestrovaPairIndex(const string name)
{
   string upper = name;
   StringToUpper(upper);
   for(int p = 0; p < 10; p++)
      if(KestrovaPairNames[p] == upper)
         return(p);
   return(-1);
}

// Fills symbols[0 ... 9] with the broker's symbols of the pairs in channel
// order. Returns "" when the map is sound, else what is wrong with it.
string KestrovaMapSymbols(const string prefix, const string suffix, const string map, string &symbols[])
{
   ArrayResize(symbols, 10);
   for(int p = 0; p < 10; p++)
      symbols[p] = prefix + KestrovaPairNames[p] + suffix;

   string entries = map;
   StringReplace(entries, ";", ",");
   string parts[];
   int n = StringSplit(entries, ',', parts);
   for(int i = 0; i < n; i++)
   {
      string entry = KestrovaTrim(parts[i]);
      if(entry == "")
         continue;
      int equals = StringFind(entry, "=");
      if(equals < 0)
         return("SymbolMap entry '" + entry + "' is not of the form PAIR=SYMBOL");
      string pair = KestrovaTrim(StringSubstr(entry, 0, equals));
      string symbol = KestrovaTrim(StringSubstr(entry, equals + 1));
      int p = KestrovaPairIndex(pair);
      if(p < 0)
         return("SymbolMap entry '" + entry + "': " + pair + " is not one of the ten pairs (EURUSD ... CHFJPY)");
      if(symbol == "")
         return("SymbolMap entry '" + entry + "' names no symbol for " + KestrovaPairNames[p]);
      symbols[p] = symbol;
   }
   return("");
}

// The channel 1 ... 10 a pair program works on: `channel` itself, or for
// KestrovaChartPair the pair whose broker's symbol (through the prefix,
// suffix and map) is the chart's. 0, with what is wrong in `problem`, when
// the chart's symbol is none of them; a faulty map is left to
// KestrovaMapSymbols to report.
int KestrovaResolveChannel(const int channel, const string prefix, const string suffix, const string map,
                           string &problem)
{
   problem = "";
   if(channel != KestrovaChartPair)
      return(channel);
   string symbols[];
   if(KestrovaMapSymbols(prefix, suffix, map, symbols) != "")
      return(KestrovaEURUSD);
   string chart = _Symbol;
   StringToUpper(chart);
   for(int p = 0; p < 10; p++)
   {
      string symbol = symbols[p];
      StringToUpper(symbol);
      if(symbol == chart)
         return(p + 1);
   }
   problem = "this chart's symbol " + _Symbol + " is none of the ten pairs (EURUSD ... CHFJPY) under SymbolPrefix, "
             "SymbolSuffix and SymbolMap: nothing is drawn; choose the pair in the Channel input";
   return(0);
}

// Puts the ten symbols into Market Watch, so that their history is kept and
// can be read. Returns "" when all are there, else which one is missing.
string KestrovaSelectSymbols(const string &symbols[])
{
   for(int p = 0; p < 10; p++)
      if(!SymbolSelect(symbols[p], true))
         return("symbol " + symbols[p] + " (for " + KestrovaPairNames[p] +
                ") is not offered here: set SymbolPrefix, SymbolSuffix or SymbolMap to the broker's names");
   return("");
}

// The state shown while a symbol's history is missing or loading.
string KestrovaLoadingText(const string symbol)
{
   return("loading the " + symbol + " history, retrying every " + IntegerToString(KESTROVA_RETRY_SECONDS) + " s");
}
//+------------------------------------------------------------------+
