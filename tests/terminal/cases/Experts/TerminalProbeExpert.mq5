//+------------------------------------------------------------------+
//| TerminalProbeExpert.mq5: reads TerminalProbe through an iCustom   |
//| handle on each new bar and marks with an arrow the bars where     |
//| the other symbol's close rose.                                    |
//+------------------------------------------------------------------+
input string Other = "GBPJPY.pro";

int Probe = INVALID_HANDLE;
datetime LastBar = 0;
int Rises = 0, NewBars = 0;

int OnInit()
{
   Probe = iCustom(NULL, PERIOD_CURRENT, "TerminalProbe", Other);
   if(Probe == INVALID_HANDLE)
   {
      Print("cannot load TerminalProbe: error ", GetLastError());
      return(INIT_FAILED);
   }
   return(INIT_SUCCEEDED);
}

void OnTick()
{
   datetime bar = iTime(NULL, PERIOD_CURRENT, 0);
   if(bar == LastBar)
      return;
   LastBar = bar;
   NewBars++;
   double values[];
   ArraySetAsSeries(values, true);
   if(BarsCalculated(Probe) < Bars(NULL, PERIOD_CURRENT) || CopyBuffer(Probe, 1, 1, 2, values) != 2)
      return;
   if(values[0] == EMPTY_VALUE || values[1] == EMPTY_VALUE || values[0] <= values[1])
      return;
   Rises++;
   datetime time1 = iTime(NULL, PERIOD_CURRENT, 1);
   ObjectCreate(0, "rise " + TimeToString(time1, TIME_DATE), OBJ_ARROW_UP, 0, time1, iLow(NULL, PERIOD_CURRENT, 1));
}

void OnDeinit(const int reason)
{
   IndicatorRelease(Probe);
   Alert("expert: ", NewBars, " bars, ", Rises, " rises, ", ObjectsTotal(0), " arrows");
}
