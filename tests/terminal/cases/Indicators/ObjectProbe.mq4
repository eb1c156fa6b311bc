// The chart's objects and the notices, as one line each: a label in a
// corner and a text object, created, changed and deleted; a sound, a
// notification and an alert. Without Tidy the label stays on the chart
// after the indicator is removed, as a terminal keeps it.
#property strict
#property indicator_chart_window
#property indicator_buffers 0
input bool Tidy = false;  // delete the objects in OnDeinit

int OnInit()
  {
   ObjectCreate(0, "probe.label", OBJ_LABEL, 0, 0, 0);
   ObjectSetInteger(0, "probe.label", OBJPROP_CORNER, CORNER_RIGHT_UPPER);
   ObjectSetInteger(0, "probe.label", OBJPROP_XDISTANCE, 10);
   ObjectSetInteger(0, "probe.label", OBJPROP_YDISTANCE, 20);
   ObjectSetText("probe.label", "waiting", 9, "Arial", clrRed);
   PlaySound("alert.wav");
   return(INIT_SUCCEEDED);
  }

int OnCalculate(const int rates_total, const int prev_calculated, const datetime &time[], const double &open[],
                const double &high[], const double &low[], const double &close[], const long &tick_volume[],
                const long &volume[], const int &spread[])
  {
   if(prev_calculated == 0)
     {
      ObjectSetString(0, "probe.label", OBJPROP_TEXT, StringFormat("%d bars", rates_total));
      ObjectCreate(0, "probe.text", OBJ_TEXT, 0, time[1], close[1]);
      ObjectSetString(0, "probe.text", OBJPROP_TEXT, "first");
     }
   else if(rates_total > prev_calculated && ObjectFind(0, "probe.text") >= 0)
     {
      ObjectDelete(0, "probe.text");
      SendNotification(StringFormat("probe: bar %d", rates_total));
     }
   return(rates_total);
  }

void OnDeinit(const int reason)
  {
   if(Tidy)
      ObjectsDeleteAll(0, "probe.");
   Alert("probe removed, reason ", reason);
  }
