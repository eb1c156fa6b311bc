//+------------------------------------------------------------------+
//| KestrovaSelfCheck.mq4                                             |
//| Checks the installed Kestrova.dll: calls every function on fixed  |
//| data and compares each value with the one the library computed    |
//| when the kit was made. Drop it on any chart; the results go to    |
//| the Experts tab, the last line says PASS or FAIL.                 |
//+------------------------------------------------------------------+
#property strict
#property description "Checks every function of Kestrova.dll against known values."
#property script_show_inputs

#include <Kestrova.mqh>
#include <KestrovaDllInfo.mqh>

input bool PrintEveryValue = false;  // Print every value compared (else only mismatches)
input bool AlertSummary = true;      // Show the summary in an alert window

#include <KestrovaSelfCheck.mqh>

void OnStart()
{
   if(!KestrovaSelfCheckMayRun())
      return;
   string file = KestrovaDllFile();
   Print("Kestrova.dll loaded from ", file == "" ? "(unknown)" : file);
   KestrovaRunSelfCheck(KestrovaDllVersion(file), KestrovaDllBits());
}
//+------------------------------------------------------------------+
