//+------------------------------------------------------------------+
//| KestrovaExportHistory.mq4                                         |
//| Writes the ten pairs' history of one or more timeframes to the    |
//| terminal's files folder (MQL4\Files\KestrovaHistory by default),  |
//| one file per pair and timeframe, for "kestrova --history" and     |
//| kestrova.read_history. Waits for each symbol's history; the last  |
//| line in the Experts tab names the folder, the files and the bars. |
//+------------------------------------------------------------------+
#property strict
#property description "Exports the ten pairs' history for the kestrova tool and Python (--history)."
#property script_show_inputs

#include <KestrovaExport.mqh>

input string   Timeframes = "";               // Timeframes: M1, M5, M15, M30, H1, H4, D1, W1, MN1 ("": the chart's)
input datetime From = 0;                      // First bar time exported (0: the oldest)
input datetime To = 0;                        // Last bar time exported (0: the newest)
input bool     ClosedBarsOnly = true;         // Leave out each symbol's newest bar (it may still be forming)
input string   Folder = "KestrovaHistory";    // Folder in the terminal's files folder ("": the files folder)
input int      WaitSeconds = 60;              // How long to wait for a symbol's history
input string   SymbolPrefix = "";             // The broker's prefix of the pair symbols
input string   SymbolSuffix = "";             // The broker's suffix of the pair symbols
input string   SymbolMap = "";                // Renamed symbols: PAIR=SYMBOL, ...

void OnStart()
{
   KestrovaExportRequest r;
   r.prefix = SymbolPrefix;
   r.suffix = SymbolSuffix;
   r.map = SymbolMap;
   r.timeframes = Timeframes;
   r.from = From;
   r.to = To;
   r.closedOnly = ClosedBarsOnly;
   r.folder = Folder;
   r.waitSeconds = WaitSeconds;
   KestrovaExportHistory(r);
}
//+------------------------------------------------------------------+
