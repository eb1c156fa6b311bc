//+------------------------------------------------------------------+
//| KestrovaChartUpdate.mqh: how the sample indicators bring their    |
//| buffers up to date. The same file serves MQL4 and MQL5: the       |
//| platform's KestrovaChart.mqh defines the chart and history access |
//| it calls (KcChartTime, KcReadChart, KcReadHistoryBounds, KcGather, |
//| KcBindBuffer, KcSetShortName) and includes this file last.        |
//+------------------------------------------------------------------+

// ---- state ---------------------------------------------------------------

// Shows the state on the chart and prints it, once per change.
void KcShowState(const string state)
{
   if(state == KcState)
      return;
   if(state == "")
   {
      Print(Kc.name, ": up to date");
      Comment("");
   }
   else
   {
      Print(Kc.name, ": ", state);
      Comment(Kc.name, ": ", state);
   }
   KcState = state;
}

void KcRetryLater(const bool retry)
{
   if(retry && !KcTimerOn)
      KcTimerOn = EventSetTimer(KESTROVA_RETRY_SECONDS);
   if(!retry && KcTimerOn)
   {
      EventKillTimer();
      KcTimerOn = false;
   }
}

// Nothing is shown and the timer retries: for a history that is not there.
void KcFail(const string state, const int bars)
{
   KcDoneTime = 0;
   KcClear(0, bars - 1);
   KcShowState(state);
   KcRetryLater(true);
}

// Whether every symbol still has the bars it had under the computed
// windows: a gap filled or a reloaded history of another symbol (which does
// not reset this chart) makes the indicator compute afresh.
bool KcSpanUnchanged()
{
   for(int p = 0; p < 10; p++)
      if(Bars(KcSymbols[p], _Period, KcSpanStart, KcDoneTime) != KcSpanBars[p])
         return(false);
   return(true);
}

void KcRecordSpan()
{
   for(int p = 0; p < 10; p++)
      KcSpanBars[p] = Bars(KcSymbols[p], _Period, KcSpanStart, KcDoneTime);
}

// ---- the layer calls -----------------------------------------------------

void KcPrepareOutputs(const int n)
{
   ArrayResize(KcOut0, n); ArrayResize(KcOut1, n); ArrayResize(KcOut2, n);
   ArrayResize(KcOut3, n); ArrayResize(KcOut4, n);
   ArrayInitialize(KcOut0, EMPTY_VALUE); ArrayInitialize(KcOut1, EMPTY_VALUE); ArrayInitialize(KcOut2, EMPTY_VALUE);
   ArrayInitialize(KcOut3, EMPTY_VALUE); ArrayInitialize(KcOut4, EMPTY_VALUE);
}

// The rolling export of the layer over the n gathered bars: the windows
// ending at bars first ... n-1. 0 when every window succeeded.
double KcRunRolling(const int n, const int first)
{
   KcPrepareOutputs(n);
   if(Kc.layer == KESTROVA_LAYER_SIGNALS)
      return(GetRollingNDIRHTSignals(n, first, 0, Kc.channel, Kc.count, Kc.mode, Kc.width, Kc.damping, Kc.shift,
                                     Kc.scale, Kc.softening,
                                     KcEurUsd, KcGbpUsd, KcUsdChf, KcUsdJpy, KcEurGbp,
                                     KcEurChf, KcEurJpy, KcGbpChf, KcGbpJpy, KcChfJpy,
                                     KcOut0, KcOut1, KcOut2));
   return(GetRollingNDClusterIndexes(n, first, 0, Kc.count, Kc.mode, Kc.width, Kc.damping, Kc.shift, Kc.scale,
                                     KcEurUsd, KcGbpUsd, KcUsdChf, KcUsdJpy, KcEurGbp,
                                     KcEurChf, KcEurJpy, KcGbpChf, KcGbpJpy, KcChfJpy,
                                     KcOut0, KcOut1, KcOut2, KcOut3, KcOut4));
}

// The layer export itself over the n = Count gathered bars: the curve the
// layer gives on the newest window. It smooths the price arrays in place;
// they are gathered afresh for every call.
double KcRunWindow(const int n)
{
   KcPrepareOutputs(n);
   if(Kc.layer == KESTROVA_LAYER_SIGNALS)
      return(GetNDIRHTSignals(Kc.channel, n, Kc.mode, Kc.width, Kc.damping, Kc.shift, Kc.scale, Kc.softening,
                              KcEurUsd, KcGbpUsd, KcUsdChf, KcUsdJpy, KcEurGbp,
                              KcEurChf, KcEurJpy, KcGbpChf, KcGbpJpy, KcChfJpy,
                              KcOut0, KcOut1, KcOut2));
   return(GetNDClusterIndexes(n, Kc.mode, Kc.width, Kc.damping, Kc.shift, Kc.scale,
                              KcEurUsd, KcGbpUsd, KcUsdChf, KcUsdJpy, KcEurGbp,
                              KcEurChf, KcEurJpy, KcGbpChf, KcGbpJpy, KcChfJpy,
                              KcOut0, KcOut1, KcOut2, KcOut3, KcOut4));
}

double KcOutput(const int output, const int i)
{
   switch(output)
   {
      case 0: return(KcOut0[i]);
      case 1: return(KcOut1[i]);
      case 2: return(KcOut2[i]);
      case 3: return(KcOut3[i]);
   }
   return(KcOut4[i]);
}

// Copies the outputs at gathered bars first ... n-1 to their chart bars.
// Returns the first full window the library could not compute, or -1.
int KcShowOutputs(const int n, const int first)
{
   int failed = -1;
   for(int j = first; j < n; j++)
      for(int k = 0; k < KcOutputs; k++)
      {
         double v = KcOutput(k, j);
         if(failed < 0 && j >= Kc.count - 1 && !MathIsValidNumber(v))
            failed = j;
         KcSetValue(k, KcShift[j], v);
      }
   return(failed);
}

string KcLibraryState(const double result, const int failedBar)
{
   string where = "";
   if(failedBar >= 0)
      where = " (first on the window ending " + TimeToString(KcChartTime(KcShift[failedBar])) + ")";
   return("the library returned " + StringFormat("%.10g", result) + where + ": " + KestrovaStatusText(result));
}

// ---- the update ------------------------------------------------------------

// Brings the buffers up to date with the closed bars; `reload` computes
// everything afresh (prev_calculated 0: the history was reloaded).
void KestrovaUpdate(const bool reload)
{
   int bars = KcChartBars();
   if(reload)
   {
      KcDoneTime = 0;
      KcClear(0, bars - 1);
   }
   if(bars < 2)
      return;
   KcClear(0, 0);  // bar 0 is still forming
   if(!KcReadChart(bars, reload))
   {
      KcFail(KcLoadingText(_Symbol), bars);
      return;
   }
   // A symbol may appear later (the terminal still connecting), so a
   // missing one is a state to retry, not a failure of OnInit.
   if(!KcSymbolsSelected)
   {
      string missing = KestrovaSelectSymbols(KcSymbols);
      if(missing != "")
      {
         KcFail(missing, bars);
         return;
      }
      KcSymbolsSelected = true;
   }

   datetime horizon, oldestTime;
   string state = KcReadHistoryBounds(horizon, oldestTime);
   if(state != "")
   {
      KcFail(state, bars);
      return;
   }
   if(KcDoneTime > 0 && !KcSpanUnchanged())
   {
      KcDoneTime = 0;
      KcClear(0, bars - 1);
   }

   // The closed bars still to compute: newer than KcDoneTime, final in every
   // symbol (it has a newer bar), among the newest historyBars.
   int oldest = KcMin(bars - 1, Kc.historyBars);
   int newest = 1;
   while(newest <= oldest && KcChartTime(newest) >= horizon)
      newest++;
   while(oldest >= newest && KcChartTime(oldest) <= KcDoneTime)
      oldest--;
   bool pending = (KcChartTime(1) >= horizon && KcChartTime(1) > KcDoneTime);
   if(newest > oldest)
   {
      KcRetryLater(pending || KcState != "");
      return;
   }

   int targets = 0;
   int n;
   if(Kc.windowCurve)
      n = KcGather(newest, newest - 1, Kc.count, oldestTime, targets, state);
   else
      n = KcGather(newest, oldest, Kc.count - 1, oldestTime, targets, state);
   if(n < 0)
   {
      KcFail(state, bars);
      return;
   }
   bool full = (KcDoneTime == 0);
   if(n < Kc.count && (full || Kc.windowCurve))
   {
      KcFail("too little history: the ten symbols share fewer bars than Count (" + IntegerToString(Kc.count) +
             ") here", bars);
      return;
   }

   if(Kc.windowCurve)
   {
      KcClear(1, bars - 1);
      double result = KcRunWindow(n);
      KcShowOutputs(n, 0);
      state = KestrovaClusterFailed(result) ? KcLibraryState(result, -1) : "";
      if(state != "")
         KcClear(1, bars - 1);
   }
   else
   {
      KcClear(newest, oldest);
      int first = n - targets;
      double result = KcRunRolling(n, first);
      int failed = KcShowOutputs(n, first);
      state = (result == 0.0) ? "" : KcLibraryState(result, failed);
   }

   if(full)
      KcSpanStart = KcChartTime(KcShift[0]);
   KcDoneTime = KcChartTime(newest);
   KcRecordSpan();
   KcShowState(state);
   KcRetryLater(pending);
}

// ---- the indicator's handlers ----------------------------------------------

// OnInit: binds the buffers, checks the settings and the symbols.
int KestrovaStart(const string prefix, const string suffix, const string map, const string &labels[])
{
   KcOutputs = ArraySize(labels);
   KcDoneTime = 0;
   KcState = "starting";  // so that the first computation says "up to date"
   KcTimerOn = false;
   KcRatesTotal = 0;
   KcSymbolsSelected = false;
   for(int k = 0; k < KcOutputs; k++)
   {
      int width = (Kc.layer == KESTROVA_LAYER_SIGNALS && k == 0) ? 2 : 1;
      switch(k)
      {
         case 0: KcBindBuffer(k, KestrovaBuffer0, labels[k], width); break;
         case 1: KcBindBuffer(k, KestrovaBuffer1, labels[k], width); break;
         case 2: KcBindBuffer(k, KestrovaBuffer2, labels[k], width); break;
         case 3: KcBindBuffer(k, KestrovaBuffer3, labels[k], width); break;
         default: KcBindBuffer(k, KestrovaBuffer4, labels[k], width); break;
      }
   }
   KcSetShortName(Kc.name);

   string problem = "";
   int refusal = INIT_PARAMETERS_INCORRECT;
   if(!TerminalInfoInteger(TERMINAL_DLLS_ALLOWED) || !MQLInfoInteger(MQL_DLLS_ALLOWED))
   {
      problem = "DLL imports are not allowed: allow them in the terminal's options (Expert Advisors tab) "
                "and on this indicator's Common tab";
      refusal = INIT_FAILED;
   }
   else if(Kc.historyBars < 1)
      problem = "HistoryBars must be 1 or more";
   else
      problem = KestrovaMapSymbols(prefix, suffix, map, KcSymbols);
   if(problem != "")
   {
      KcShowState(problem);
      Alert(Kc.name, ": ", problem);
      return(refusal);
   }
   return(INIT_SUCCEEDED);
}

// OnCalculate.
int KestrovaCalculate(const int rates_total, const int prev_calculated)
{
   KcRatesTotal = rates_total;
   KestrovaUpdate(prev_calculated == 0);
   return(rates_total);
}

// OnTimer: retries while a history is loading or a symbol's newest bar is
// still to come. Leaves the work to OnCalculate when the chart has a bar
// the buffers do not have yet.
void KestrovaTimer()
{
   if(KcCurrentBars() != KcRatesTotal || ArraySize(KestrovaBuffer0) != KcRatesTotal)
      return;
   KestrovaUpdate(false);
   ChartRedraw();
}

// OnDeinit.
void KestrovaStop()
{
   KcRetryLater(false);
   if(KcState != "")
      Comment("");
}
//+------------------------------------------------------------------+
