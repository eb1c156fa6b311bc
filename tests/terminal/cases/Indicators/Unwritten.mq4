// An indicator that never writes its buffer: what the terminal put in the
// buffer's elements is what the chart shows.
#property strict
#property indicator_chart_window
#property indicator_buffers 1
#property indicator_label1 "Left"
double Left[];

int OnInit()
  {
   SetIndexBuffer(0, Left);
   return(INIT_SUCCEEDED);
  }

int OnCalculate(const int rates_total, const int prev_calculated, const datetime &time[], const double &open[],
                const double &high[], const double &low[], const double &close[], const long &tick_volume[],
                const long &volume[], const int &spread[])
  {
   return(rates_total);
  }
