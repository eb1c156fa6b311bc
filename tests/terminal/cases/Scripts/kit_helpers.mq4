// The kit's own helpers: the size of a slice in windows from the time the
// previous one took, and the size check before a library call (a short
// array is refused with a kit status, the DLL never called).
#property strict
#include "../../../../mql4/Include/Kestrova.mqh"
#include "../../../../mql4/Include/KestrovaCalls.mqh"
#include "../../../../mql4/Include/KestrovaSlices.mqh"

int Failures = 0;

void Expect(const bool ok, const string what)
{
   if(!ok)
   {
      Failures++;
      Print("FAIL: ", what);
   }
}

// The windows of the next slice from the previous one's windows and time.
void CheckSlices()
{
   // windows, microseconds, budget, expected
   int cases[] =
   {
      4, 4000, 50000, 40,       // 1 ms a window: 40 fit 80 % of the budget
      50, 60000, 50000, 33,     // slower than planned: fewer
      64, 50000, 50000, 51,     // the whole budget: 80 % of it next
      4, 10, 50000, 64,         // far faster: grows at most 16 times
      4, 0, 50000, 64,          // too fast to measure: the same bound
      1, 2000000, 50000, 1,     // one window over budget: still 1
      0, 1000, 50000, 16        // no window done: counted as one
   };
   for(int i = 0; i + 3 < ArraySize(cases); i += 4)
   {
      int got = KestrovaNextSliceWindows(cases[i], (ulong)cases[i + 1], (ulong)cases[i + 2]);
      Expect(got == cases[i + 3], StringFormat("slice after %d windows in %d us: %d, expected %d", cases[i],
                                               cases[i + 1], got, cases[i + 3]));
   }
}

void CheckSizes()
{
   double pairs[], usd[], eur[], gbp[], chf[], jpy[];
   ArrayResize(pairs, 200);
   ArrayInitialize(pairs, 1.0);
   ArrayResize(usd, 200); ArrayResize(eur, 200); ArrayResize(gbp, 200); ArrayResize(chf, 200);
   ArrayResize(jpy, 150);
   ArrayInitialize(jpy, 7.0);
   double r = KestrovaRollingND(200, 0, 1, 100, 0, 0.0, 1.0, 0.0, 1.0, pairs, pairs, pairs, pairs, pairs, pairs, pairs,
                                pairs, pairs, pairs, usd, eur, gbp, chf, jpy);
   Print("short output: ", DoubleToString(r, 0), ": ", KestrovaResultText(r));
   Expect(r == KESTROVA_KIT_E_ARRAY_SHORT, "a short output array is refused with the kit's status");
   Expect(jpy[0] == 7.0 && jpy[149] == 7.0, "the refused call wrote nothing");
   Expect(KestrovaResultText(KESTROVA_E_DAMPING_ZERO) == KestrovaStatusText(KESTROVA_E_DAMPING_ZERO),
          "the library's statuses keep their own text");
   double window[];
   ArrayResize(window, 16);
   r = KestrovaND(100, 0, 0.0, 1.0, 0.0, 1.0, pairs, pairs, pairs, pairs, pairs, pairs, pairs, pairs, pairs, window,
                  usd, eur, gbp, chf, jpy);
   Print("short pair: ", KestrovaResultText(r));
   Expect(r == KESTROVA_KIT_E_ARRAY_SHORT, "a short pair array is refused with the kit's status");
}

void OnStart()
{
   CheckSlices();
   CheckSizes();
   Print("kit helpers: ", Failures == 0 ? "PASS" : "FAIL");
}
