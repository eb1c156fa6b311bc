//+------------------------------------------------------------------+
//| KestrovaChartUpdate.mqh: how the sample indicators bring their    |
//| buffers up to date. The same file serves MQL4 and MQL5: the       |
//| platform's KestrovaChart.mqh defines the chart and history access |
//| it calls (KcChartTime, KcReadChart, KcReadHistoryBounds, KcGather, |
//| KcBindBuffer, KcSetShortName) and includes this file last.        |
//|                                                                   |
//| The windows are computed in jobs: the bars are gathered once,     |
//| then computed newest first in slices, one slice per event (a      |
//| calculate event or the timer), each sized to about 50 ms. What    |
//| is drawn stays through a failed read; a change in another         |
//| symbol's past recomputes only the windows it touches.             |
//+------------------------------------------------------------------+

// ---- state ---------------------------------------------------------------

// Shows `text` in this instance's own text object, created on first use
// under the first free name, one line below the other instances'. An
// indicator that is not on a chart (an iCustom one) only prints.
void KcShowText(const string text)
{
   int window = ChartWindowFind();
   if(window < 0)
      return;
   for(int i = 0; i < 64 && KcLabel == ""; i++)
   {
      string name = "Kestrova state " + IntegerToString(i);
      if(ObjectFind(0, name) >= 0 || !ObjectCreate(0, name, OBJ_LABEL, window, 0, 0))
         continue;
      KcLabel = name;
      ObjectSetInteger(0, name, OBJPROP_CORNER, CORNER_LEFT_UPPER);
      ObjectSetInteger(0, name, OBJPROP_XDISTANCE, 8);
      ObjectSetInteger(0, name, OBJPROP_YDISTANCE, 16 + 16 * i);
      ObjectSetInteger(0, name, OBJPROP_COLOR, clrSilver);
      ObjectSetInteger(0, name, OBJPROP_FONTSIZE, 8);
   }
   if(KcLabel != "")
      ObjectSetString(0, KcLabel, OBJPROP_TEXT, text);
}

// The state with the bars left out for prices that cannot be used.
string KcWithNotes(const string state)
{
   if(KcBadNote == "")
      return(state);
   string more = (KcBadCount > 3) ? " and " + IntegerToString(KcBadCount - 3) + " more" : "";
   string note = "bars left out for prices that cannot be used: " + KcBadNote + more;
   return(state == "" ? note : state + "; " + note);
}

// Shows the state on the chart and prints it, once per change.
void KcShowState(const string state)
{
   string shown = KcWithNotes(state);
   if(shown == KcState)
      return;
   KcState = shown;
   string text = (shown == "") ? "up to date" : shown;
   Print(Kc.name, ": ", text);
   KcShowText(Kc.name + ": " + text);
}

// One timer per program: a short one while a job is in slices, the retry
// period while something is missing, none otherwise.
void KcSetTimer(const int ms)
{
   if(ms == KcTimerMs)
      return;
   if(KcTimerMs > 0)
      EventKillTimer();
   KcTimerMs = 0;
   if(ms <= 0)
      return;
   bool set = (ms % 1000 == 0) ? EventSetTimer(ms / 1000) : EventSetMillisecondTimer(ms);
   if(set)
      KcTimerMs = ms;
}

// A state to retry: what is drawn stays.
void KcWait(const string state)
{
   KcShowState(state);
   KcSetTimer(KESTROVA_RETRY_SECONDS * 1000);
}

// Nothing computed, nothing drawn: after a reload of the chart's history,
// or when the settings leave nothing to draw.
void KcReset(const int bars)
{
   KcDoneTime = 0;
   KcDoneShift = 0;
   KcJobActive = false;
   KcLibraryNote = "";
   ArrayResize(KcAxis, 0);
   KcAxisFirst = 0;
   KcClear(0, bars - 1);
}

// Every bar newer than the newest handled one is empty, whatever the
// terminal put into its buffer elements; KcDoneShift is that bar's shift.
void KcClearNewer(const int bars)
{
   int s = 0;
   while(s < bars && KcChartTime(s) > KcDoneTime)
      s++;
   if(s > 0)
      KcClear(0, s - 1);
   KcDoneShift = s;
}

// The first symbol whose newest bar is behind the chart's by more than
// KcLagBars bars: "waiting for SYMBOL (its last bar T)", or "".
string KcLagState(const int bars)
{
   for(int p = 0; p < 10; p++)
   {
      int behind = 0;
      while(behind < bars && behind <= KcLagBars && KcChartTime(behind) > KcNewest[p])
         behind++;
      if(behind > KcLagBars)
         return("waiting for " + KcSymbols[p] + " (its last bar " + TimeToString(KcNewest[p]) + ")");
   }
   return("");
}

// Whether every symbol still has the bars it had under the computed
// windows: a filled gap or a reloaded history of another symbol (which does
// not reset this chart) is a change to look into.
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

// The rolling export of the layer over the first `bars` gathered bars: the
// windows ending at bars first ... bars-1 (each window reads only its own
// bars, so any cut into slices gives the same values).
double KcRunRolling(const int bars, const int first)
{
   if(Kc.layer == KESTROVA_LAYER_SIGNALS)
      return(KestrovaRollingSignals(bars, first, 0, Kc.channel, Kc.count, Kc.mode, Kc.width, Kc.damping, Kc.shift,
                                    Kc.scale, Kc.softening,
                                    KcEurUsd, KcGbpUsd, KcUsdChf, KcUsdJpy, KcEurGbp,
                                    KcEurChf, KcEurJpy, KcGbpChf, KcGbpJpy, KcChfJpy,
                                    KcOut0, KcOut1, KcOut2));
   return(KestrovaRollingND(bars, first, 0, Kc.count, Kc.mode, Kc.width, Kc.damping, Kc.shift, Kc.scale,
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
      return(KestrovaSignals(Kc.channel, n, Kc.mode, Kc.width, Kc.damping, Kc.shift, Kc.scale, Kc.softening,
                             KcEurUsd, KcGbpUsd, KcUsdChf, KcUsdJpy, KcEurGbp,
                             KcEurChf, KcEurJpy, KcGbpChf, KcGbpJpy, KcChfJpy,
                             KcOut0, KcOut1, KcOut2));
   return(KestrovaND(n, Kc.mode, Kc.width, Kc.damping, Kc.shift, Kc.scale,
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

// Copies the outputs at gathered bars first ... last to their chart bars,
// `offset` bars older than when they were gathered. Returns the first
// window (oldest) the library could not compute, -1 when none, -2 when the
// chart bars no longer line up (the chart's own history changed).
int KcShowOutputs(const int first, const int last, const int offset)
{
   int bars = KcChartBars();
   int failed = -1;
   for(int j = first; j <= last; j++)
   {
      int shift = KcShift[j] + offset;
      if(shift >= bars || KcChartTime(shift) != KcTime[j])
         return(-2);
      for(int k = 0; k < KcOutputs; k++)
      {
         double v = KcOutput(k, j);
         if(failed < 0 && j >= Kc.count - 1 && !MathIsValidNumber(v))
            failed = j;
         KcSetValue(k, shift, v);
      }
   }
   return(failed);
}

string KcLibraryState(const double result, const int failedBar)
{
   string where = "";
   if(failedBar >= 0)
      where = " (first on the window ending " + TimeToString(KcTime[failedBar]) + ")";
   return("the library returned " + StringFormat("%.10g", result) + where + ": " + KestrovaResultText(result));
}

// ---- jobs in slices --------------------------------------------------------

// A job over the n gathered bars whose KcTodo is set.
void KcBeginJob(const int n, const int bars)
{
   int todo = 0;
   for(int j = 0; j < n; j++)
      todo += KcTodo[j];
   KcJobActive = (todo > 0);
   KcJobBars = bars;
   KcJobN = n;
   KcJobNext = n;
   KcJobTotal = todo;
   KcJobLeft = todo;
   KcJobResult = 0.0;
   KcJobFailedBar = -1;
   KcSliceWindows = KESTROVA_FIRST_SLICE_WINDOWS;
   KcJobStarted = GetMicrosecondCount();
   KcLongestSlice = 0;
   KcPrepareOutputs(n);
}

// The chart shift of the oldest window still to compute, or -1.
int KcOldestTodoShift()
{
   if(!KcJobActive)
      return(-1);
   for(int j = 0; j < KcJobNext; j++)
      if(KcTodo[j] != 0)
         return(KcShift[j] + KcChartBars() - KcJobBars);
   return(-1);
}

void KcEndJob()
{
   KcJobActive = false;
   KcLibraryNote = (KcJobResult == 0.0) ? "" : KcLibraryState(KcJobResult, KcJobFailedBar);
   if(KcJobTotal > 1)
      PrintFormat("%s: %d bars computed in %.3f s, the longest slice %.1f ms", Kc.name, KcJobTotal,
                  (double)(GetMicrosecondCount() - KcJobStarted) / 1e6, (double)KcLongestSlice / 1e3);
}

// Whether the library refused the call over windows first ... last before
// writing anything (a parameter it does not take): every output is as
// prepared.
bool KcRefused(const double result, const int first, const int last)
{
   if(!KestrovaClusterFailed(result))
      return(false);
   for(int j = first; j <= last; j++)
      if(KcOut0[j] != EMPTY_VALUE)
         return(false);
   return(true);
}

// One slice: the newest runs of windows still to compute, as many windows
// as the last slice's pace allows in the budget. False when the job ended
// in a state (a refusal, or chart bars that no longer line up).
bool KcRunSlice()
{
   ulong start = GetMicrosecondCount();
   int budget = KcSliceWindows;
   int done = 0;
   int offset = KcChartBars() - KcJobBars;
   while(done < budget && KcJobNext > 0)
   {
      int last = KcJobNext - 1;
      while(last >= 0 && KcTodo[last] == 0)
         last--;
      if(last < 0)
      {
         KcJobNext = 0;
         break;
      }
      int first = last;
      while(first > 0 && KcTodo[first - 1] != 0 && last - first + 1 < budget - done)
         first--;
      double result = KcRunRolling(last + 1, first);
      if(KcRefused(result, first, last))
      {
         // A parameter the library does not take: nothing can be drawn
         // with these settings.
         KcReset(KcChartBars());
         KcLibraryNote = KcLibraryState(result, -1);
         KcInert = true;
         return(false);
      }
      int failed = KcShowOutputs(first, last, offset);
      if(failed == -2)
      {
         KcReset(KcChartBars());
         return(false);
      }
      if(result != 0.0 && KcJobResult == 0.0)
      {
         KcJobResult = result;
         KcJobFailedBar = failed;
      }
      for(int j = first; j <= last; j++)
         KcTodo[j] = 0;
      done += last - first + 1;
      KcJobLeft -= last - first + 1;
      KcJobNext = first;
   }
   ulong elapsed = GetMicrosecondCount() - start;
   if(elapsed > KcLongestSlice)
      KcLongestSlice = elapsed;
   KcSliceWindows = KestrovaNextSliceWindows(done, elapsed, KESTROVA_SLICE_BUDGET_US);
   if(KcJobLeft <= 0 || KcJobNext <= 0)
      KcEndJob();
   return(true);
}

// Which of the n bars just gathered (targets from index first on) need
// their window computed again after a change in another symbol's past: a
// bar that is new among the shared bars, or whose window (the Count shared
// bars ending at it) starts at another bar than before. A bar that is no
// longer shared (its window is gone) is cleared on the chart.
void KcMarkTouched(const int n, const int first)
{
   int old = ArraySize(KcAxis);
   int o = 0;
   int c = Kc.count;
   for(int j = 0; j < n; j++)
   {
      for(; o < old && KcAxis[o] < KcTime[j]; o++)
         if(KcAxis[o] > KcTime[0])
            KcClearAt(KcAxis[o]);
      bool known = (o < old && KcAxis[o] == KcTime[j]);
      KcTodo[j] = 0;
      if(j >= first && j >= c - 1)
      {
         bool same = (known && o >= KcAxisFirst && o >= c - 1 && KcAxis[o - c + 1] == KcTime[j - c + 1]);
         if(!same)
            KcTodo[j] = 1;
      }
      if(known)
         o++;
   }
}

// The chart bar opened at `time` becomes empty.
void KcClearAt(const datetime time)
{
   int shift = iBarShift(_Symbol, _Period, time, true);
   if(shift >= 0 && shift < KcChartBars())
      KcClear(shift, shift);
}

// The gathered bars from index `from` on join the axis (after the bars it
// has: they are newer).
void KcAppendAxis(const int n, const int from)
{
   int old = ArraySize(KcAxis);
   ArrayResize(KcAxis, old + n - from, 1024);
   for(int j = from; j < n; j++)
      KcAxis[old + j - from] = KcTime[j];
}

void KcTakeAxis(const int n, const int first)
{
   ArrayResize(KcAxis, n, 1024);
   for(int j = 0; j < n; j++)
      KcAxis[j] = KcTime[j];
   KcAxisFirst = first;
}

// ---- the update ------------------------------------------------------------

// The newest window's curve (WindowCurve): one call of Count bars, redrawn
// on every new bar.
void KcUpdateCurve(const int bars, const int newest, const datetime oldestTime)
{
   if(KcDoneTime > 0 && KcChartTime(newest) <= KcDoneTime)
      return;
   int targets = 0;
   string state = "";
   int n = KcGather(newest, newest - 1, Kc.count, oldestTime, targets, state);
   if(n < 0)
   {
      KcWait(state);
      return;
   }
   if(n < Kc.count)
   {
      KcWait("too little history: the ten symbols share fewer bars than Count (" + IntegerToString(Kc.count) + ") here");
      return;
   }
   KcClear(1, bars - 1);
   double result = KcRunWindow(n);
   KcShowOutputs(0, n - 1, 0);
   KcLibraryNote = KestrovaClusterFailed(result) ? KcLibraryState(result, -1) : "";
   if(KcLibraryNote != "")
      KcClear(1, bars - 1);
   KcDoneTime = KcChartTime(newest);
}

// Brings the buffers up to date with the closed bars; `reload` computes
// everything afresh (prev_calculated 0: the chart's history was reloaded).
void KestrovaUpdate(const bool reload)
{
   int bars = KcChartBars();
   if(reload)
      KcReset(bars);
   // New buffer elements may hold anything: they are cleared at once, and
   // every bar newer than the last handled one again below.
   if(bars > KcSeenBars)
      KcClear(0, KcMin(bars, bars - KcSeenBars) - 1);
   KcSeenBars = bars;
   if(bars < 2)
      return;
   KcClear(0, 0);  // bar 0 is still forming
   if(KcInert)
      return;
   if(!KcReadChart(bars, reload))
   {
      KcWait(KestrovaLoadingText(_Symbol));
      return;
   }
   KcClearNewer(bars);
   // A symbol may appear later (the terminal still connecting), so a
   // missing one is a state to retry, not a failure of OnInit.
   if(!KcSymbolsSelected)
   {
      string missing = KestrovaSelectSymbols(KcSymbols);
      if(missing != "")
      {
         KcWait(missing);
         return;
      }
      KcSymbolsSelected = true;
   }
   if(KcJobActive)
   {
      if(KcRunSlice())
         KcClearNewer(bars);
      KcFinish(bars);
      return;
   }

   datetime horizon, oldestTime;
   string state = KcReadHistoryBounds(horizon, oldestTime);
   if(state != "")
   {
      KcWait(state);
      return;
   }

   // The closed bars final in every symbol (it has a newer bar), among the
   // newest historyBars.
   int oldest = KcMin(bars - 1, Kc.historyBars);
   int newest = 1;
   while(newest <= oldest && KcChartTime(newest) >= horizon)
      newest++;
   if(newest > oldest)
   {
      KcFinish(bars);
      return;
   }
   if(Kc.windowCurve)
   {
      KcUpdateCurve(bars, newest, oldestTime);
      KcFinish(bars);
      return;
   }

   bool changed = (KcDoneTime > 0 && (oldestTime != KcOldestTime || !KcSpanUnchanged()));
   KcOldestTime = oldestTime;
   bool full = (KcDoneTime == 0 || changed);
   if(!full)
      while(oldest >= newest && KcChartTime(oldest) <= KcDoneTime)
         oldest--;
   if(newest > oldest)
   {
      KcFinish(bars);
      return;
   }

   int targets = 0;
   int n = KcGather(newest, oldest, Kc.count - 1, oldestTime, targets, state);
   if(n < 0)
   {
      KcWait(state);
      return;
   }
   if(KcDoneTime == 0 && n < Kc.count)
   {
      KcWait("too little history: the ten symbols share fewer bars than Count (" + IntegerToString(Kc.count) + ") here");
      return;
   }
   ArrayResize(KcTodo, n, 1024);
   if(changed)
      KcMarkTouched(n, n - targets);
   else
      for(int j = 0; j < n; j++)
         KcTodo[j] = (j >= n - targets && j >= Kc.count - 1) ? 1 : 0;
   if(changed || KcDoneTime == 0)
      KcTakeAxis(n, n - targets);
   else
      KcAppendAxis(n, n - targets);
   if(KcDoneTime == 0 || changed)
      KcSpanStart = KcTime[0];
   KcDoneTime = KcChartTime(newest);
   KcRecordSpan();
   KcClearNewer(bars);
   KcBeginJob(n, bars);
   if(KcJobActive && KcRunSlice())
      KcClearNewer(bars);
   KcFinish(bars);
}

// The state and the timer after an update.
void KcFinish(const int bars)
{
   if(KcJobActive)
   {
      KcShowState("computing: " + IntegerToString(KcJobTotal - KcJobLeft) + " of " + IntegerToString(KcJobTotal) +
                  " bars");
      KcSetTimer(KESTROVA_SLICE_TIMER_MS);
      return;
   }
   string state = KcLibraryNote;
   if(state == "" && KcDoneTime > 0)
      state = KcLagState(bars);
   KcShowState(state);
   bool pending = (KcDoneShift > 1);  // closed bars still waiting for a symbol's newer bar
   KcSetTimer((pending || state != "") ? KESTROVA_RETRY_SECONDS * 1000 : 0);
}

// The bars OnCalculate reports as calculated, oldest first: up to the last
// bar before the oldest one still to compute or still waiting for a
// symbol, so that BarsCalculated covers a bar only once its value is final.
// At least the oldest bar, which never has a window of its own: 0 would come
// back as prev_calculated 0, the terminal's sign of a reloaded history.
int KcCalculatedBars(const int rates_total)
{
   if(rates_total < 2)
      return(rates_total);
   if(KcInert)
      return(rates_total - 1);
   int undecided = rates_total - 2;  // nothing computed yet: every closed bar but the oldest
   if(KcDoneTime > 0)
   {
      undecided = KcDoneShift - 1;  // bars 1 ... KcDoneShift-1 wait for a symbol
      int todo = KcOldestTodoShift();
      if(todo > undecided)
         undecided = todo;
   }
   if(undecided < 0)
      undecided = 0;
   int calculated = rates_total - 1 - undecided;
   return(calculated > 1 ? calculated : 1);
}

// ---- the indicator's handlers ----------------------------------------------

// OnInit: binds the buffers, checks the settings and the symbols. `problem`
// is what the indicator's own inputs leave it unable to draw ("" if none):
// it is shown as the state, and nothing is drawn.
int KestrovaStart(const string prefix, const string suffix, const string map, const string &labels[],
                  const string problem)
{
   KcOutputs = ArraySize(labels);
   KcDoneTime = 0;
   KcState = "starting";  // so that the first computation says "up to date"
   KcTimerMs = 0;
   KcRatesTotal = 0;
   KcSeenBars = 0;
   KcSymbolsSelected = false;
   KcJobActive = false;
   KcInert = false;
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

   string refused = "";
   int refusal = INIT_PARAMETERS_INCORRECT;
   if(!TerminalInfoInteger(TERMINAL_DLLS_ALLOWED) || !MQLInfoInteger(MQL_DLLS_ALLOWED))
   {
      refused = "DLL imports are not allowed: allow them in the terminal's options (Expert Advisors tab) "
                "and on this indicator's Common tab";
      refusal = INIT_FAILED;
   }
   else if(Kc.historyBars < 1)
      refused = "HistoryBars must be 1 or more";
   else if(KcLagBars < 0)
      refused = "LagBars must be 0 or more";
   else
      refused = KestrovaMapSymbols(prefix, suffix, map, KcSymbols);
   if(refused != "")
   {
      KcShowState(refused);
      Alert(Kc.name, ": ", refused);
      return(refusal);
   }
   if(problem != "")
   {
      KcInert = true;
      KcShowState(problem);
   }
   return(INIT_SUCCEEDED);
}

// OnCalculate.
int KestrovaCalculate(const int rates_total, const int prev_calculated)
{
   KcRatesTotal = rates_total;
   KestrovaUpdate(prev_calculated == 0);
   return(KcCalculatedBars(rates_total));
}

// OnTimer: the next slice of a job, or a retry while a history is loading
// or a symbol's newest bar is still to come. Leaves the work to
// OnCalculate when the chart has a bar the buffers do not have yet.
void KestrovaTimer()
{
   if(KcCurrentBars() != KcRatesTotal || ArraySize(KestrovaBuffer0) != KcRatesTotal)
      return;
   KestrovaUpdate(false);
   ChartRedraw();
}

// OnDeinit: the timer and the text object go with the indicator.
void KestrovaStop()
{
   KcSetTimer(0);
   if(KcLabel != "")
      ObjectDelete(0, KcLabel);
   KcLabel = "";
}
//+------------------------------------------------------------------+
