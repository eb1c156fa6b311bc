//+------------------------------------------------------------------+
//| TerminalProbeExpert.mq4: reads TerminalProbe through iCustom on  |
//| each new bar and marks the bars where the other symbol's close   |
//| rose with an arrow.                                              |
//+------------------------------------------------------------------+
#property strict

input string Other = "GBPJPY.pro";

datetime LastBar = 0;
int Rises = 0, Bars_ = 0;

void OnTick()
{
   if(Time[0] == LastBar)
      return;
   LastBar = Time[0];
   Bars_++;
   double now = iCustom(NULL, 0, "TerminalProbe", Other, 1, 1);
   double before = iCustom(NULL, 0, "TerminalProbe", Other, 1, 2);
   if(now == EMPTY_VALUE || before == EMPTY_VALUE || now <= before)
      return;
   Rises++;
   string name = "rise " + TimeToString(Time[1], TIME_DATE);
   if(!ObjectCreate(0, name, OBJ_ARROW_UP, 0, Time[1], Low[1]))
      Print("cannot mark ", name, ": error ", GetLastError());
}

void OnDeinit(const int reason)
{
   Alert("expert: ", Bars_, " bars, ", Rises, " rises, ", ObjectsTotal(0), " arrows");
}
