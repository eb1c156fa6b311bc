//+------------------------------------------------------------------+
//| TerminalProbe.mq4: the simulated terminal's own test indicator.  |
//| Buffer 0: the chart's close; buffer 1: the close of another      |
//| symbol at the same bar time (exact iBarShift), empty where that  |
//| symbol has no bar. Prints what the terminal did to it.           |
//+------------------------------------------------------------------+
#property strict
#property indicator_separate_window
#property indicator_buffers 2

input string Other = "GBPJPY.pro";  // The other symbol

double ChartClose[], OtherClose[];
int Timers = 0, Calls = 0, Loads = 0;

int OnInit()
{
   SetIndexBuffer(0, ChartClose);
   SetIndexBuffer(1, OtherClose);
   SetIndexLabel(0, Symbol());
   SetIndexLabel(1, Other);
   if(!EventSetTimer(1))
      return(INIT_FAILED);
   return(INIT_SUCCEEDED);
}

int OnCalculate(const int rates_total, const int prev_calculated, const datetime &time[],
                const double &open[], const double &high[], const double &low[], const double &close[],
                const long &tick_volume[], const long &volume[], const int &spread[])
{
   Calls++;
   ArraySetAsSeries(time, true);
   ArraySetAsSeries(close, true);
   if(prev_calculated == 0)
   {
      Loads++;
      Print("load ", Loads, ": ", rates_total, " bars, newest ", TimeToString(time[0], TIME_DATE));
   }
   ResetLastError();
   int otherBars = iBars(Other, 0);
   int error = GetLastError();
   if(otherBars == 0)
   {
      Print("history of ", Other, " not ready: error ", error);
      return(0);
   }
   int limit = (prev_calculated == 0) ? rates_total : rates_total - prev_calculated + 1;
   for(int shift = limit - 1; shift >= 0; shift--)
   {
      ChartClose[shift] = close[shift];
      int other = iBarShift(Other, 0, time[shift], true);
      OtherClose[shift] = (other < 0) ? EMPTY_VALUE : iClose(Other, 0, other);
   }
   return(rates_total);
}

void OnTimer()
{
   Timers++;
}

void OnDeinit(const int reason)
{
   Print("probe: ", Calls, " calculations, ", Loads, " loads, ", Timers, " timer events, reason ", reason);
}
