//+------------------------------------------------------------------+
//| KestrovaSlices.mqh: how many windows the sample indicators         |
//| compute in one event. The terminal runs chart indicators in its   |
//| interface thread, so a long first load is cut into slices, each   |
//| sized from the time the previous one took. The same file serves  |
//| MQL4 and MQL5.                                                    |
//+------------------------------------------------------------------+

// The time one event may spend on the windows, in microseconds.
#define KESTROVA_SLICE_BUDGET_US 50000
// The windows of a job's first slice, before any time is measured.
#define KESTROVA_FIRST_SLICE_WINDOWS 4
// A slice grows at most this many times over the previous one: a slice
// measured too fast (a coarse clock, a lucky moment) cannot blow the budget.
#define KESTROVA_SLICE_GROWTH 16
// Slices are planned to this share of the budget, in percent: the next
// slice may run slower than the last (a busy machine, other charts).
#define KESTROVA_SLICE_PLAN_PERCENT 80
// The timer period while a job is in slices, in milliseconds.
#define KESTROVA_SLICE_TIMER_MS 20

// The windows of the next slice, from the previous slice's `windows` and
// the microseconds they took: as many as fit the planned share of the
// budget at that pace, at least 1, at most KESTROVA_SLICE_GROWTH times
// `windows`.
int KestrovaNextSliceWindows(const int windows, const ulong elapsedUs, const ulong budgetUs)
{
   int previous = windows < 1 ? 1 : windows;
   int largest = previous * KESTROVA_SLICE_GROWTH;
   if(elapsedUs == 0)
      return(largest);
   double planned = (double)budgetUs * KESTROVA_SLICE_PLAN_PERCENT / 100.0;
   double fit = MathFloor((double)previous * planned / (double)elapsedUs);
   if(fit >= (double)largest)
      return(largest);
   if(fit < 1.0)
      return(1);
   return((int)fit);
}
//+------------------------------------------------------------------+
