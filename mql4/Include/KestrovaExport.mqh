//+------------------------------------------------------------------+
//| KestrovaExport.mqh: the export script's work. The ten pairs'      |
//| bars of each timeframe asked for go to a folder of the terminal's |
//| files folder, one file per pair and timeframe, in the format the  |
//| kestrova tool and the Python package read (--history): lines      |
//| YYYY.MM.DD,HH:MM,open,high,low,close,volume, oldest first, named  |
//| EURUSD_H1.csv so that --period H1 picks them.                     |
//|                                                                   |
//| Each file is written under a temporary name (.part, which the     |
//| readers ignore), its size checked, and moved into place only when |
//| whole: a failed or interrupted export leaves no part of a file    |
//| under a final name. The first failure stops the export.           |
//+------------------------------------------------------------------+
#include <KestrovaHistory.mqh>

#define KESTROVA_EXPORT_NAME "KestrovaExportHistory"

// What one export asks for, from the script's inputs.
struct KestrovaExportRequest
{
   string   prefix;       // the broker's symbols: SymbolPrefix, SymbolSuffix, SymbolMap
   string   suffix;
   string   map;
   string   timeframes;   // "H1, D1"; "": the chart's
   datetime from;         // the first and last bar times exported; 0: no bound
   datetime to;
   bool     closedOnly;   // leave out each symbol's newest bar, which may still be forming
   string   folder;       // in the files folder; "": the files folder itself
   int      waitSeconds;  // how long to wait for a symbol's history
};

// The timeframes the tool reads, by the names its --period takes.
string          KeTimeframeNames[9] = { "M1", "M5", "M15", "M30", "H1", "H4", "D1", "W1", "MN1" };
ENUM_TIMEFRAMES KeTimeframes[9] = { PERIOD_M1, PERIOD_M5, PERIOD_M15, PERIOD_M30, PERIOD_H1, PERIOD_H4, PERIOD_D1,
                                    PERIOD_W1, PERIOD_MN1 };

string KeTimeframeName(const ENUM_TIMEFRAMES timeframe)
{
   for(int i = 0; i < 9; i++)
      if(KeTimeframes[i] == timeframe)
         return(KeTimeframeNames[i]);
   return("");
}

// The timeframes of a list of names ("H1, d1"; "": the chart's). "" or what
// is wrong with the list.
string KeParseTimeframes(const string text, ENUM_TIMEFRAMES &frames[])
{
   ArrayResize(frames, 0);
   string list = text;
   StringReplace(list, ";", ",");
   StringReplace(list, " ", ",");
   string names[];
   int n = StringSplit(list, ',', names);
   for(int i = 0; i < n; i++)
   {
      string name = KestrovaTrim(names[i]);
      if(name == "")
         continue;
      StringToUpper(name);
      int found = -1;
      for(int t = 0; t < 9; t++)
         if(KeTimeframeNames[t] == name)
            found = t;
      if(found < 0)
         return("Timeframes: '" + names[i] + "' is not one of M1, M5, M15, M30, H1, H4, D1, W1, MN1");
      bool seen = false;
      for(int k = 0; k < ArraySize(frames); k++)
         if(frames[k] == KeTimeframes[found])
            seen = true;
      if(seen)
         continue;
      int size = ArraySize(frames);
      ArrayResize(frames, size + 1);
      frames[size] = KeTimeframes[found];
   }
   if(ArraySize(frames) > 0)
      return("");
   ENUM_TIMEFRAMES chart = (ENUM_TIMEFRAMES)_Period;
   if(KeTimeframeName(chart) == "")
      return("the chart's timeframe is not one the tool reads: set Timeframes (M1, M5, M15, M30, H1, H4, D1, W1, MN1)");
   ArrayResize(frames, 1);
   frames[0] = chart;
   return("");
}

// A price as text that reads back as the same double: with the symbol's
// digits when they suffice (the terminal's prices are normally multiples of
// its point), else with more, else in 17 significant digits.
string KeNumber(const double value, const int digits)
{
   for(int d = MathMax(digits, 0); d <= 16; d++)
   {
      string text = DoubleToString(value, d);
      if(StringToDouble(text) == value)
         return(text);
   }
   return(DoubleToString(value, -16));
}

// The export line of one bar.
string KeLine(const MqlRates &bar, const int digits)
{
   string time = TimeToString(bar.time, TIME_DATE | TIME_MINUTES);
   StringReplace(time, " ", ",");
   return(time + "," + KeNumber(bar.open, digits) + "," + KeNumber(bar.high, digits) + "," +
          KeNumber(bar.low, digits) + "," + KeNumber(bar.close, digits) + "," +
          IntegerToString(bar.tick_volume) + "\r\n");
}

// Waits for the history of symbol at timeframe, as the indicators do (the
// same states, shown and printed when they change), and copies its bars in
// the request's range, oldest first. "" or why there are none.
string KeReadBars(const KestrovaExportRequest &r, const string symbol, const ENUM_TIMEFRAMES timeframe,
                  MqlRates &rates[])
{
   int attempts = MathMax(r.waitSeconds / KESTROVA_RETRY_SECONDS, 1);
   string shown = "";
   for(int attempt = 0; attempt < attempts && !IsStopped(); attempt++)
   {
      datetime newest, first;
      string state = KestrovaHistoryBounds(symbol, timeframe, newest, first);
      if(state == "")
      {
         datetime from = r.from > first ? r.from : first;
         datetime to = (r.to > 0 && r.to < newest) ? r.to : newest;
         if(from > to)
            return(symbol + " " + KeTimeframeName(timeframe) + ": no bars from " + TimeToString(from) + " to " +
                   TimeToString(to));
         ArraySetAsSeries(rates, false);
         int got = CopyRates(symbol, timeframe, from, to, rates);
         if(got >= 0)
         {
            if(r.closedOnly && got > 0 && rates[got - 1].time == newest)
            {
               got--;  // the newest bar may still be forming
               ArrayResize(rates, got);
            }
            if(got == 0)
               return(symbol + " " + KeTimeframeName(timeframe) + ": no closed bars from " + TimeToString(from) +
                      " to " + TimeToString(to));
            return("");
         }
         state = KestrovaLoadingText(symbol);
      }
      if(state != shown)
      {
         Print(KESTROVA_EXPORT_NAME, ": ", state);
         Comment(KESTROVA_EXPORT_NAME, ": ", state);
         shown = state;
      }
      Sleep(KESTROVA_RETRY_SECONDS * 1000);
   }
   if(IsStopped())
      return("stopped by the user");
   return("the " + symbol + " " + KeTimeframeName(timeframe) + " history did not load within " +
          IntegerToString(r.waitSeconds) + " s (WaitSeconds)");
}

// Writes text to an open file; false when the file took less.
bool KeWrite(const int handle, const string text, ulong &size)
{
   uchar bytes[];
   int n = StringToCharArray(text, bytes) - 1;  // without the terminating 0
   if(n <= 0)
      return(true);
   uint written = FileWriteArray(handle, bytes, 0, n);
   size += written;
   return(written == (uint)n);
}

// Writes the bars to `temp`, checks what reached the disk and moves it to
// `name`. "" or what failed; on failure the temporary file is removed.
string KeWriteFile(const string temp, const string name, const MqlRates &rates[], const int digits)
{
   ResetLastError();
   int handle = FileOpen(temp, FILE_WRITE | FILE_BIN);
   if(handle == INVALID_HANDLE)
      return("cannot create " + temp + ": error " + IntegerToString(GetLastError()));
   ulong size = 0;
   string chunk = "";
   int n = ArraySize(rates);
   bool ok = true;
   for(int i = 0; i < n && ok; i++)
   {
      chunk += KeLine(rates[i], digits);
      if(i % 64 == 63 || i == n - 1)  // a few kilobytes at a time
      {
         ok = KeWrite(handle, chunk, size);
         chunk = "";
      }
   }
   string why = ok ? "" : "cannot write " + temp + ": error " + IntegerToString(GetLastError()) + " (a full disk?)";
   FileClose(handle);
   if(ok)
   {
      // What FileClose writes last is not reported: the size on disk tells.
      handle = FileOpen(temp, FILE_READ | FILE_BIN);
      ulong stored = handle == INVALID_HANDLE ? 0 : FileSize(handle);
      if(handle != INVALID_HANDLE)
         FileClose(handle);
      if(stored != size)
         why = temp + ": " + IntegerToString((long)stored) + " of its " + IntegerToString((long)size) +
               " bytes reached the disk (a full disk?)";
   }
   if(why == "")
   {
      ResetLastError();
      if(FileMove(temp, 0, name, FILE_REWRITE))
         return("");
      why = "cannot move " + temp + " to " + name + ": error " + IntegerToString(GetLastError());
   }
   if(!FileDelete(temp))
      why += "; " + temp + " is left there";
   return(why);
}

// The export: every timeframe asked for, every pair. Prints a line per file
// and a last line naming the folder and the files written.
void KestrovaExportHistory(const KestrovaExportRequest &r)
{
   string symbols[];
   ENUM_TIMEFRAMES frames[];
   string problem = KestrovaMapSymbols(r.prefix, r.suffix, r.map, symbols);
   if(problem == "")
      problem = KeParseTimeframes(r.timeframes, frames);
   if(problem == "" && r.from > 0 && r.to > 0 && r.from > r.to)
      problem = "From " + TimeToString(r.from) + " is after To " + TimeToString(r.to);
   if(problem == "")
      problem = KestrovaSelectSymbols(symbols);
   string folder = r.folder == "" ? "" : r.folder + "\\";
   if(problem == "" && r.folder != "" && !FolderCreate(r.folder))
      problem = "cannot create the folder " + r.folder + ": error " + IntegerToString(GetLastError());

   string written = "";
   int files = 0;
   int total = ArraySize(frames) * 10;
   MqlRates rates[];
   for(int f = 0; f < ArraySize(frames) && problem == ""; f++)
   {
      for(int p = 0; p < 10 && problem == ""; p++)
      {
         string name = KestrovaPairNames[p] + "_" + KeTimeframeName(frames[f]) + ".csv";
         Comment(KESTROVA_EXPORT_NAME, ": ", name, " from ", symbols[p], " (", files + 1, " of ", total, ")");
         problem = KeReadBars(r, symbols[p], frames[f], rates);
         if(problem == "")
            problem = KeWriteFile(folder + name + ".part", folder + name, rates,
                                  (int)SymbolInfoInteger(symbols[p], SYMBOL_DIGITS));
         if(problem != "")
            break;
         int bars = ArraySize(rates);
         files++;
         written += (written == "" ? "" : ", ") + name + " " + IntegerToString(bars) + " bars";
         Print(KESTROVA_EXPORT_NAME, ": ", name, ": ", bars, " bars of ", symbols[p], ", ",
               TimeToString(rates[0].time), " to ", TimeToString(rates[bars - 1].time), " (", files, " of ", total,
               ")");
      }
   }
   Comment("");
   string data = TerminalInfoString(TERMINAL_DATA_PATH);
   string place = (data == "" ? "" : data + "\\") + "MQL4\\Files" + (r.folder == "" ? "" : "\\" + r.folder);
   if(problem != "")
      Print(KESTROVA_EXPORT_NAME, ": stopped: ", problem, "; ", files, " file", files == 1 ? "" : "s",
            " written to ", place, written == "" ? "" : ": " + written);
   else
      Print(KESTROVA_EXPORT_NAME, ": wrote ", files, " files to ", place, ": ", written);
}
//+------------------------------------------------------------------+
