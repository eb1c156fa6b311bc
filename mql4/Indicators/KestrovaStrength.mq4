//+------------------------------------------------------------------+
//| KestrovaStrength.mq4                                             |
//| The five currencies ranked by their ND index on up to three       |
//| timeframes, in a panel in a corner of the chart: each currency's  |
//| value at the newest closed bar, its -1 ... +1 bar and its values  |
//| 5 and 21 bars back, and the pair of the strongest against the     |
//| weakest. Each column is the KestrovaNDIndexes indicator of its    |
//| timeframe (same rule: each bar from its own window, no            |
//| repainting), so its texts are those of the tool's strength table  |
//| on the same history; it changes once per closed bar of its        |
//| timeframe. Alerts (off by default) on a change of the strongest   |
//| or the weakest currency and on an index crossing a level.         |
//|                                                                   |
//| iCustom buffers (not drawn): 0 USD, 1 EUR, 2 GBP, 3 CHF, 4 JPY,   |
//| the ND indexes of the chart's timeframe at every bar (those of    |
//| KestrovaNDIndexes); EMPTY_VALUE where a bar is not computed.      |
//+------------------------------------------------------------------+
#property strict
#property description "Kestrova currency strength: the five currencies ranked on up to three timeframes, the strongest against the weakest, alerts."
#property indicator_chart_window
#property indicator_buffers 5

#include <Kestrova.mqh>
#include <KestrovaStrength.mqh>

input int               Columns = 3;                                // Timeframes side by side (1 ... 3)
input ENUM_TIMEFRAMES   Timeframe1 = PERIOD_CURRENT;                // First column (current: the chart's)
input ENUM_TIMEFRAMES   Timeframe2 = PERIOD_CURRENT;                // Second column (current: the next higher)
input ENUM_TIMEFRAMES   Timeframe3 = PERIOD_CURRENT;                // Third column (current: the next higher)
input int               Count = KESTROVA_DEFAULT_COUNT;             // Bars per window (10 ... 750)
input KestrovaSmoothing SmoothingMode = KESTROVA_DEFAULT_MODE;      // Smoothing of the pair prices
input double            Width = KESTROVA_DEFAULT_WIDTH;             // Spectral blur width (0 or more)
input double            Damping = KESTROVA_DEFAULT_DAMPING;         // Spectral damping (above 0 when width is)
input double            Shift = KESTROVA_DEFAULT_SHIFT;             // Taylor step in bars (-20 ... 20; 0: derivative)
input double            Scale = KESTROVA_DEFAULT_SCALE;             // Factor applied before differentiation
input KestrovaPrice     Price = KestrovaPriceClose;                 // Price of each bar
input int               HistoryBars = KESTROVA_DEFAULT_HISTORY_BARS; // Closed bars of the chart's timeframe computed on load
input string            SymbolPrefix = "";                          // The broker's prefix of the pair symbols
input string            SymbolSuffix = "";                          // The broker's suffix of the pair symbols
input string            SymbolMap = "";                             // Renamed symbols: PAIR=SYMBOL, ...
input int               LagBars = KESTROVA_DEFAULT_LAG_BARS;        // Bars a symbol may lag before the state says so
input ENUM_BASE_CORNER  Corner = CORNER_RIGHT_UPPER;                // Corner of the panel
input int               XDistance = 10;                             // Pixels from the corner, across
input int               YDistance = 20;                             // Pixels from the corner, down or up
input color             UpColour = clrLimeGreen;                    // Rising currencies
input color             DownColour = clrTomato;                     // Falling currencies
input color             TextColour = clrSilver;                     // Headings and states
input bool              AlertOnRankChange = false;                  // Alert when the strongest or weakest changes
input bool              AlertOnLevelCross = false;                  // Alert when an index crosses AlertLevel
input double            AlertLevel = 0.5;                           // The level of those alerts
input bool              AlertPopup = true;                          // Alerts in the terminal's alert window
input bool              AlertSound = false;                         // Alerts play SoundFile
input string            SoundFile = "alert.wav";                    // The sound of the alerts
input bool              AlertPush = false;                          // Alerts as push notifications

double KsBuffer0[], KsBuffer1[], KsBuffer2[], KsBuffer3[], KsBuffer4[];
int    KsSeenBars = 0;   // chart bars when the buffers were last filled in full

// Closed bars computed on load by each column's indicator: the chart's
// timeframe as HistoryBars asks (its buffers are this panel's), the others
// only what the ranking reads.
int KsHistoryBars(const int column)
{
   return(KsPeriod[column] == _Period ? HistoryBars : KS_READ_BARS + 1);
}

void KsSettings()
{
   KsCorner = (int)Corner;
   KsX = XDistance;
   KsY = YDistance;
   KsUpColour = UpColour;
   KsDownColour = DownColour;
   KsTextColour = TextColour;
   KsAlertRank = AlertOnRankChange;
   KsAlertLevel = AlertOnLevelCross;
   KsLevel = AlertLevel;
   KsByAlert = AlertPopup;
   KsBySound = AlertSound;
   KsSoundFile = SoundFile;
   KsByPush = AlertPush;
   KsSetColumns(Columns, Timeframe1, Timeframe2, Timeframe3);
}

// The ND index of a currency at bar `shift` of a column's timeframe. MQL4
// calculates the indicator in this thread, at the call.
double KsND(const int period, const int historyBars, const int currency, const int shift)
{
   return(iCustom(NULL, period, "KestrovaNDIndexes", Count, SmoothingMode, Width, Damping, Shift, Scale, Price,
                  historyBars, false, SymbolPrefix, SymbolSuffix, SymbolMap, LagBars, currency, shift));
}

// Fills KsRead and KsReadTime from closed bar 1 back; returns the bars read.
int KsReadColumn(const int column, const int bars)
{
   ArrayResize(KsRead, bars * 5);
   ArrayResize(KsReadTime, bars);
   int period = KsPeriod[column];
   int got = 0;
   for(int k = 0; k < bars; k++)
   {
      datetime t = iTime(NULL, period, k + 1);
      if(t <= 0)
         break;
      KsReadTime[k] = t;
      for(int c = 0; c < 5; c++)
         KsRead[k * 5 + c] = KsND(period, KsHistoryBars(column), c, k + 1);
      got++;
   }
   return(got);
}

int KcMinBars(const int a, const int b)
{
   return(a < b ? a : b);
}

void KsSetBuffer(const int currency, const int shift, const double value)
{
   switch(currency)
   {
      case 0: KsBuffer0[shift] = value; break;
      case 1: KsBuffer1[shift] = value; break;
      case 2: KsBuffer2[shift] = value; break;
      case 3: KsBuffer3[shift] = value; break;
      default: KsBuffer4[shift] = value; break;
   }
}

// The chart timeframe's indexes into the buffers, bars 0 ... last (shifts).
void KsFillBuffers(const int last)
{
   if(KsProblem != "")
      return;
   int bars = KcMinBars(Bars, ArraySize(KsBuffer0));
   for(int s = 0; s <= last && s < bars; s++)
      for(int c = 0; c < 5; c++)
         KsSetBuffer(c, s, KsND(_Period, HistoryBars, c, s));
}

void KsBind(const int index, double &buffer[], const string label)
{
   SetIndexBuffer(index, buffer, INDICATOR_DATA);
   ArraySetAsSeries(buffer, true);
   SetIndexStyle(index, DRAW_NONE);
   SetIndexLabel(index, label);
   SetIndexEmptyValue(index, EMPTY_VALUE);
}

int OnInit()
{
   KsBind(0, KsBuffer0, "USD");
   KsBind(1, KsBuffer1, "EUR");
   KsBind(2, KsBuffer2, "GBP");
   KsBind(3, KsBuffer3, "CHF");
   KsBind(4, KsBuffer4, "JPY");
   IndicatorShortName(KsName);
   IndicatorDigits(4);
   KsSettings();
   KsSeenBars = 0;
   KsStart(SymbolPrefix, SymbolSuffix, SymbolMap);
   return(INIT_SUCCEEDED);
}

int OnCalculate(const int rates_total, const int prev_calculated, const datetime &time[],
                const double &open[], const double &high[], const double &low[], const double &close[],
                const long &tick_volume[], const long &volume[], const int &spread[])
{
   // Every bar on a load or a new bar; on a tick only the newest two.
   bool full = (prev_calculated == 0 || rates_total != KsSeenBars);
   KsFillBuffers(full ? rates_total - 1 : 1);
   KsSeenBars = rates_total;
   KsUpdate(Count);
   return(rates_total);
}

// The first load of each column's indicator goes on in slices over events,
// and history may still be loading: the timer carries both on.
void OnTimer()
{
   KsFillBuffers(Bars - 1);
   KsUpdate(Count);
}

void OnDeinit(const int reason)
{
   KsStop();
}
//+------------------------------------------------------------------+
