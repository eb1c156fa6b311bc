// The folder's further timeframes: each shows its bars opened up to the
// chart's newest bar, so a new weekly bar arrives with the chart's first day
// of that week; a timeframe the folder lacks has no history.
#property strict
#property indicator_chart_window

datetime LastWeek = 0;

int OnCalculate(const int rates_total, const int prev_calculated, const datetime &time[],
                const double &open[], const double &high[], const double &low[], const double &close[],
                const long &tick_volume[], const long &volume[], const int &spread[])
{
   datetime week = iTime(NULL, PERIOD_W1, 0);
   if(week != LastWeek)
   {
      PrintFormat("chart %s: W1 bar %s, %d W1 bars, %d MN1 bars, W1 shift of the chart bar %d", TimeToString(Time[0]),
                  TimeToString(week), iBars(NULL, PERIOD_W1), iBars(NULL, PERIOD_MN1),
                  iBarShift(NULL, PERIOD_W1, Time[0], true));
      LastWeek = week;
   }
   if(prev_calculated == 0)
   {
      ResetLastError();
      int bars = iBars(NULL, PERIOD_H4);
      PrintFormat("H4: %d bars, error %d", bars, GetLastError());
   }
   return(rates_total);
}
