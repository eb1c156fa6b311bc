//+------------------------------------------------------------------+
//| KestrovaCrossings.mqh: how the expert sample finds the crossings  |
//| of the pair signal. The same file serves MQL4 and MQL5; the       |
//| expert defines what is its platform's own: KxSignal (the          |
//| indicator's value at a chart shift, EMPTY_VALUE where it has      |
//| none), KxReady (whether the indicator has calculated the closed   |
//| bars), KxBarTime, KxShiftOf, MarkCrossing and Trade.              |
//|                                                                   |
//| Each closed bar with a value is compared with the previous bar    |
//| that had one (gaps are skipped, as the tool leaves them out), and |
//| the expert remembers the last bar it looked at, so that every     |
//| crossing is seen once, also after the indicator redrew past bars. |
//+------------------------------------------------------------------+
#include <KestrovaSymbols.mqh>

int      KxPair = 0;              // the signal's channel 1 ... 10; 0: none (the state says why)
bool     KxTrades = false;        // orders allowed: trading is on and the pair is the chart's
datetime KxLastTime = 0;          // the newest bar with a value looked at; 0: none yet
double   KxLastValue = 0.0;       // its signal
datetime KxSettled = 0;           // the chart bar (open time of bar 0) after which nothing is left to look at
string   KxSaid = "";             // the last waiting message printed

int KcMinShift(const int a, const int b)
{
   return(a < b ? a : b);
}

// The pair name of the signal.
string KxPairName()
{
   return(KxPair > 0 ? KestrovaPairNames[KxPair - 1] : "");
}

// Prints a message once, until another one is printed.
void KxSay(const string text)
{
   if(text == KxSaid)
      return;
   KxSaid = text;
   Print("Kestrova expert: ", text);
}

// OnInit: the pair, and whether orders may be placed. "" or why the expert
// can do nothing.
string KestrovaCrossingsStart(const int channel, const string prefix, const string suffix, const string map,
                              const bool trading)
{
   KxLastTime = 0;
   KxLastValue = 0.0;
   KxSettled = 0;
   KxSaid = "";
   string problem = "";
   KxPair = KestrovaResolveChannel(channel, prefix, suffix, map, problem);
   if(KxPair == 0)
      return(problem);
   KxTrades = false;
   if(trading)
   {
      string ignored = "";
      int chartPair = KestrovaResolveChannel(KestrovaChartPair, prefix, suffix, map, ignored);
      KxTrades = (chartPair == KxPair);
      if(!KxTrades)
         Print("Kestrova expert: trading is off: the signal is of ", KxPairName(), ", and this chart's symbol ", _Symbol,
               " is not that pair's (orders go to the chart's symbol); the crossings are only marked");
   }
   return("");
}

// OnTick: looks at the closed bars newer than the last one looked at.
void KestrovaCrossingsTick()
{
   if(KxPair == 0)
      return;
   datetime current = KxBarTime(0);
   if(current == 0 || current == KxSettled)
      return;
   if(!KxReady())
      return;
   // The shift of the last bar looked at; the first time, the newest two
   // bars with a value are compared.
   int from = (KxLastTime == 0) ? KxFirstLook() : KxShiftOf(KxLastTime) - 1;
   if(from < 1)
      return;
   bool empty = false;  // a newer bar without a value: it may still come (a symbol behind)
   for(int s = from; s >= 1; s--)
   {
      double v = KxSignal(s);
      if(v == EMPTY_VALUE)
      {
         empty = true;
         continue;
      }
      // Bars older than one with a value are final: an empty one among
      // them is a gap.
      empty = false;
      datetime at = KxBarTime(s);
      if(KxLastTime != 0)
      {
         bool upwards = (KxLastValue <= Level && v > Level);
         bool downwards = (KxLastValue >= Level && v < Level);
         if(upwards || downwards)
         {
            MarkCrossing(upwards, v, s);
            if(KxTrades)
               Trade(upwards);
         }
      }
      KxLastTime = at;
      KxLastValue = v;
   }
   if(!empty && KxLastTime != 0)
      KxSettled = current;
}

// The first look: the shift of the older of the newest two bars with a
// value (its value becomes the one compared with), 0 when there are not two.
int KxFirstLook()
{
   int limit = KcMinShift(KxBars() - 1, HistoryBars + 1);
   int newer = -1;
   for(int s = 1; s <= limit; s++)
   {
      if(KxSignal(s) == EMPTY_VALUE)
         continue;
      if(newer < 0)
      {
         newer = s;
         continue;
      }
      KxLastTime = KxBarTime(s);
      KxLastValue = KxSignal(s);
      return(newer);
   }
   return(0);
}
//+------------------------------------------------------------------+
