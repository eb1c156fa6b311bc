//+------------------------------------------------------------------+
//| TerminalProbe.mq5: the simulated terminal's own MQL5 test         |
//| indicator. Plot 0: the chart's close; plot 1: the close of        |
//| another symbol at the same bar time, empty where it has no bar;   |
//| plot 2: the other symbol's closes over the last ten bars scaled   |
//| by NormToTrueMax of Kestrova.dll. Prints what the terminal did.   |
//+------------------------------------------------------------------+
#property indicator_separate_window
#property indicator_buffers 4
#property indicator_plots 3
#property indicator_label1 "Chart close"
#property indicator_type1 DRAW_LINE
#property indicator_label2 "Other close"
#property indicator_type2 DRAW_LINE
#property indicator_label3 "Other scaled"
#property indicator_type3 DRAW_LINE

#import "Kestrova.dll"
double NormToTrueMax(int start, int end, double &series[]);
#import

input string Other = "GBPJPY.pro";  // The other symbol

double ChartClose[], OtherClose[], OtherScaled[], Work[];
int Timers = 0, Calls = 0, Loads = 0;

int OnInit()
{
   SetIndexBuffer(0, ChartClose, INDICATOR_DATA);
   SetIndexBuffer(1, OtherClose, INDICATOR_DATA);
   SetIndexBuffer(2, OtherScaled, INDICATOR_DATA);
   SetIndexBuffer(3, Work, INDICATOR_CALCULATIONS);
   PlotIndexSetDouble(1, PLOT_EMPTY_VALUE, EMPTY_VALUE);
   PlotIndexSetString(2, PLOT_LABEL, "Other scaled");
   EventSetTimer(1);
   return(INIT_SUCCEEDED);
}

int OnCalculate(const int rates_total, const int prev_calculated, const datetime &time[],
                const double &open[], const double &high[], const double &low[], const double &close[],
                const long &tick_volume[], const long &volume[], const int &spread[])
{
   Calls++;
   ArraySetAsSeries(time, false);
   ArraySetAsSeries(close, false);
   if(prev_calculated == 0)
   {
      Loads++;
      PrintFormat("load %d: %d bars, newest %s", Loads, rates_total, TimeToString(time[rates_total - 1], TIME_DATE));
   }
   if(!SeriesInfoInteger(Other, PERIOD_CURRENT, SERIES_SYNCHRONIZED))
   {
      Print("history of ", Other, " not synchronised: error ", GetLastError());
      return(0);
   }
   MqlRates rates[];
   ResetLastError();
   int copied = CopyRates(Other, PERIOD_CURRENT, 0, rates_total, rates);
   if(copied <= 0)
   {
      Print("CopyRates of ", Other, " failed: error ", GetLastError());
      return(0);
   }
   int first = (prev_calculated == 0) ? 0 : prev_calculated - 1;
   int j = 0;
   for(int i = first; i < rates_total; i++)
   {
      ChartClose[i] = close[i];
      OtherClose[i] = EMPTY_VALUE;
      OtherScaled[i] = EMPTY_VALUE;
      while(j < copied - 1 && rates[j].time < time[i])
         j++;
      if(rates[j].time == time[i])
         OtherClose[i] = rates[j].close;
   }
   double window[];
   ArrayResize(window, 10);
   if(copied >= 10)
   {
      for(int k = 0; k < 10; k++)
         window[k] = rates[copied - 10 + k].close;
      double largest = NormToTrueMax(0, 10, window);
      if(largest > 0.0 && time[rates_total - 1] == rates[copied - 1].time)
         for(int k = 0; k < 10 && rates_total - 10 + k >= 0; k++)
            OtherScaled[rates_total - 10 + k] = window[k];
   }
   return(rates_total);
}

void OnTimer()
{
   Timers++;
}

void OnDeinit(const int reason)
{
   PrintFormat("probe: %d calculations, %d loads, %d timer events, reason %d", Calls, Loads, Timers, reason);
}
