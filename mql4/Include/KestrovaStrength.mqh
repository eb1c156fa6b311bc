//+------------------------------------------------------------------+
//| KestrovaStrength.mqh: the strength panel. The same file serves    |
//| MQL4 and MQL5; the panel's program reads the ND indexes of each   |
//| timeframe (KsReadColumn) and fills its own buffers.               |
//|                                                                   |
//| Each column ranks the five currencies by their ND index at the    |
//| newest closed bar the indicator computed on that timeframe, as   |
//| the tool's strength table ranks them at its last bar: strongest   |
//| first, equal values in the order USD, EUR, GBP, CHF, JPY. Its     |
//| texts are the table's: the value and the values 5 and 21 computed |
//| bars back with three decimals and a sign ("-" where there is no   |
//| such bar), the same -1 ... +1 bar, the same pair line.            |
//+------------------------------------------------------------------+
#include <KestrovaSymbols.mqh>
#include <KestrovaRanking.mqh>

#define KS_COLUMNS     3
#define KS_WEEK_BARS   5    // the table's "5 bars ago"
#define KS_MONTH_BARS  21   // the table's "21 bars ago"
#define KS_READ_BARS   64   // closed bars read per column, enough for 22 computed ones past a few gaps
#define KS_GAUGE_HALF  12   // characters of the bar on each side of its centre mark
#define KS_LINE_PIXELS 14
#define KS_GAUGE_X     190  // where the bar starts in a column, in pixels
#define KS_COLUMN_WIDTH 380

string   KsSymbols[10];                // the broker's symbols of the ten pairs

// Set by the program from its inputs before KsStart.
string   KsName = "Kestrova Strength";  // head of every message and alert
int      KsCorner = CORNER_RIGHT_UPPER;
int      KsX = 10, KsY = 20;
color    KsUpColour = clrLimeGreen, KsDownColour = clrTomato, KsTextColour = clrSilver;
bool     KsAlertRank = false;    // alert when the strongest or the weakest currency changes
bool     KsAlertLevel = false;   // alert when an index crosses KsLevel
double   KsLevel = 0.5;
bool     KsByAlert = true, KsBySound = false, KsByPush = false;
string   KsSoundFile = "alert.wav";

int      KsColumns = 0;                // columns shown, 1 ... 3
int      KsPeriod[KS_COLUMNS];         // each column's timeframe
string   KsPeriodName[KS_COLUMNS];     // "H4"
datetime KsDoneTime[KS_COLUMNS];       // the closed bar each column shows; 0: none yet
string   KsWhy[KS_COLUMNS];            // why a column shows no ranking; "": it does
datetime KsAlerted[KS_COLUMNS];        // the bar of each column's last alerts
int      KsRank[KS_COLUMNS * 5];       // each column's currencies, strongest first
string   KsProblem = "";               // what stops the whole panel (a missing symbol); "": none
string   KsObjects = "";               // prefix of this panel's object names: one panel per corner

// What KsReadColumn fills: the ND indexes at closed bars 1, 2, ... of the
// column's timeframe, newest first, 5 per bar (EMPTY_VALUE where a bar is
// not computed), and their open times.
double   KsRead[];
datetime KsReadTime[];

// The standard timeframes, shortest first, and their names.
int KsLadder(const int i)
{
   switch(i)
   {
      case 0: return(PERIOD_M1);
      case 1: return(PERIOD_M5);
      case 2: return(PERIOD_M15);
      case 3: return(PERIOD_M30);
      case 4: return(PERIOD_H1);
      case 5: return(PERIOD_H4);
      case 6: return(PERIOD_D1);
      case 7: return(PERIOD_W1);
      default: return(PERIOD_MN1);
   }
}

string KsLadderName(const int i)
{
   string names[9] = { "M1", "M5", "M15", "M30", "H1", "H4", "D1", "W1", "MN1" };
   return(names[i]);
}

// The timeframe's place on the ladder, -1 when it is not a standard one.
int KsLadderIndex(const int period)
{
   for(int i = 0; i < 9; i++)
      if(PeriodSeconds((ENUM_TIMEFRAMES)KsLadder(i)) == PeriodSeconds((ENUM_TIMEFRAMES)period))
         return(i);
   return(-1);
}

// A value as the table writes it: "+0.123", "-0.456".
string KsSigned(const double value)
{
   string text = DoubleToString(value, 3);
   return(StringSubstr(text, 0, 1) == "-" ? text : "+" + text);
}

// The table's bar from -1 to +1 around a centre mark: "     ####|            ".
string KsGauge(const double value)
{
   double v = MathMax(-1.0, MathMin(1.0, value));
   int n = (int)MathRound(v * KS_GAUGE_HALF);
   string left = "", right = "";
   for(int i = 0; i < KS_GAUGE_HALF; i++)
   {
      left += (KS_GAUGE_HALF - i <= -n) ? "#" : " ";
      right += (i < n) ? "#" : " ";
   }
   return(left + "|" + right);
}

// Fills the columns' timeframes: the first as set (PERIOD_CURRENT: the
// chart's), each further one as set or, PERIOD_CURRENT, the next higher
// than the column before; past MN1 there is none.
void KsSetColumns(const int count, const int first, const int second, const int third)
{
   int wanted[KS_COLUMNS];
   wanted[0] = first;
   wanted[1] = second;
   wanted[2] = third;
   KsColumns = 0;
   int columns = (int)MathMax(1, MathMin(KS_COLUMNS, count));
   if(columns != count)
      Print(KsName, ": Columns is 1 ... ", KS_COLUMNS, ", not ", count, ": ", columns, " shown");
   for(int c = 0; c < columns; c++)
   {
      int period = wanted[c];
      if(period == PERIOD_CURRENT)
      {
         if(c == 0)
            period = _Period;
         else
         {
            int below = KsLadderIndex(KsPeriod[c - 1]);
            if(below < 0 || below >= 8)
               break;
            period = KsLadder(below + 1);
         }
      }
      int at = KsLadderIndex(period);
      KsPeriod[c] = period;
      KsPeriodName[c] = at >= 0 ? KsLadderName(at) : IntegerToString(PeriodSeconds((ENUM_TIMEFRAMES)period) / 60) + " min";
      KsDoneTime[c] = 0;
      KsAlerted[c] = 0;
      KsWhy[c] = "";
      KsColumns++;
   }
}

// ---- objects --------------------------------------------------------

string KsObjectName(const int column, const string part)
{
   return(KsObjects + IntegerToString(column) + "_" + part);
}

// One text label at (x, y) from the panel's top left, placed from the
// chosen corner so that the panel always extends into the chart.
void KsLabel(const int column, const string part, const int x, const int y, const string text, const color colour)
{
   string name = KsObjectName(column, part);
   if(ObjectFind(0, name) < 0)
   {
      ObjectCreate(0, name, OBJ_LABEL, 0, 0, 0);
      ObjectSetInteger(0, name, OBJPROP_CORNER, KsCorner);
      ObjectSetInteger(0, name, OBJPROP_ANCHOR, ANCHOR_LEFT_UPPER);
      ObjectSetInteger(0, name, OBJPROP_SELECTABLE, false);
      ObjectSetInteger(0, name, OBJPROP_HIDDEN, true);
      ObjectSetInteger(0, name, OBJPROP_FONTSIZE, 8);
      ObjectSetString(0, name, OBJPROP_FONT, "Courier New");
   }
   bool right = (KsCorner == CORNER_RIGHT_UPPER || KsCorner == CORNER_RIGHT_LOWER);
   bool lower = (KsCorner == CORNER_LEFT_LOWER || KsCorner == CORNER_RIGHT_LOWER);
   int left = column * KS_COLUMN_WIDTH + x;
   int panelWidth = KsColumns * KS_COLUMN_WIDTH;
   int panelHeight = 9 * KS_LINE_PIXELS;
   ObjectSetInteger(0, name, OBJPROP_XDISTANCE, KsX + (right ? panelWidth - left : left));
   ObjectSetInteger(0, name, OBJPROP_YDISTANCE, KsY + (lower ? panelHeight - y : y));
   ObjectSetString(0, name, OBJPROP_TEXT, text);
   ObjectSetInteger(0, name, OBJPROP_COLOR, colour);
}

void KsDelete(const int column, const string part)
{
   string name = KsObjectName(column, part);
   if(ObjectFind(0, name) >= 0)
      ObjectDelete(0, name);
}

// The rows, the bars and the pair line of a column.
void KsDeleteRanking(const int column)
{
   KsDelete(column, "columns");
   for(int r = 0; r < 5; r++)
   {
      KsDelete(column, "row" + IntegerToString(r));
      KsDelete(column, "bar" + IntegerToString(r));
   }
   KsDelete(column, "pair");
}

// Every object of the panel.
void KsDeleteAll()
{
   for(int c = 0; c < KS_COLUMNS; c++)
   {
      KsDeleteRanking(c);
      KsDelete(c, "head");
   }
   ChartRedraw(0);
}

color KsColourOf(const double value)
{
   return(value > 0.0 ? KsUpColour : (value < 0.0 ? KsDownColour : KsTextColour));
}

// ---- alerts ---------------------------------------------------------

void KsNotify(const string text)
{
   Print(text);
   if(KsByAlert)
      Alert(text);
   if(KsBySound)
      PlaySound(KsSoundFile);
   if(KsByPush)
      SendNotification(text);
}

// The column's alerts at its newest computed bar (row 0) against the bar
// before it (row 1), once per bar.
void KsAlerts(const int column, const int rows, const int &order[], const int &before[])
{
   datetime bar = KsReadTime[0];
   if(bar <= KsAlerted[column] || rows < 2)
      return;
   KsAlerted[column] = bar;
   string head = KsName + " " + KsPeriodName[column] + " " + TimeToString(bar) + ": ";
   if(KsAlertRank && (order[0] != before[0] || order[4] != before[4]))
      KsNotify(head + "strongest " + KsCurrencies[order[0]] + " (was " + KsCurrencies[before[0]] + "), weakest " +
               KsCurrencies[order[4]] + " (was " + KsCurrencies[before[4]] + "): " + KsPairText(order[0], order[4]));
   if(KsAlertLevel)
      for(int c = 0; c < 5; c++)
      {
         double now = KsRead[c], previous = KsRead[5 + c];
         bool up = (previous < KsLevel && now >= KsLevel), down = (previous > KsLevel && now <= KsLevel);
         if(up || down)
            KsNotify(head + KsCurrencies[c] + " crossed " + DoubleToString(KsLevel, 3) + (up ? " upwards" : " downwards") +
                     " (" + KsSigned(previous) + " to " + KsSigned(now) + ")");
      }
}

// ---- columns --------------------------------------------------------

// Shows why a column has no ranking.
void KsShowWhy(const int column, const string why)
{
   if(why == KsWhy[column] && ObjectFind(0, KsObjectName(column, "head")) >= 0)
      return;
   if(KsWhy[column] != why)
      Print(KsName, " ", KsPeriodName[column], ": ", why);
   KsWhy[column] = why;
   KsDeleteRanking(column);
   KsLabel(column, "head", 0, 0, KsPeriodName[column] + ": " + why, KsTextColour);
}

// Why the column's history cannot give a ranking yet; "" when it can.
string KsHistoryWhy(const int column, const int count)
{
   for(int p = 0; p < 10; p++)
   {
      ResetLastError();
      int bars = iBars(KsSymbols[p], (ENUM_TIMEFRAMES)KsPeriod[column]);
      if(bars <= 0)
         return("loading the " + KsSymbols[p] + " " + KsPeriodName[column] + " history");
      if(bars < count)
         return("too little history: " + KsSymbols[p] + " has " + IntegerToString(bars) + " " + KsPeriodName[column] +
                " bars, Count is " + IntegerToString(count));
   }
   return("");
}

// Brings a column up to the newest closed bar of its timeframe: once per
// such bar, again only while that bar is not computed yet.
void KsUpdateColumn(const int column, const int count)
{
   datetime closed = iTime(_Symbol, (ENUM_TIMEFRAMES)KsPeriod[column], 1);
   if(KsWhy[column] == "" && KsDoneTime[column] != 0 && closed == KsDoneTime[column])
      return;
   if(closed <= 0)
   {
      KsShowWhy(column, "loading the " + _Symbol + " " + KsPeriodName[column] + " history");
      return;
   }
   string why = KsHistoryWhy(column, count);
   if(why != "")
   {
      KsShowWhy(column, why);
      return;
   }
   int got = KsReadColumn(column, KS_READ_BARS);
   // The computed bars, newest first, as the table's rows.
   int rows = 0;
   for(int k = 0; k < got; k++)
   {
      bool computed = true;
      for(int c = 0; c < 5; c++)
         if(KsRead[k * 5 + c] == EMPTY_VALUE)
            computed = false;
      if(!computed)
         continue;
      if(rows != k)
      {
         for(int c = 0; c < 5; c++)
            KsRead[rows * 5 + c] = KsRead[k * 5 + c];
         KsReadTime[rows] = KsReadTime[k];
      }
      rows++;
   }
   if(rows == 0)
   {
      KsShowWhy(column, "computing the indexes (the ten symbols need " + IntegerToString(count) + " shared bars)");
      return;
   }
   bool shownBefore = (KsDoneTime[column] != 0);
   // Done once the newest closed bar and the bars back to the 21st are
   // computed (or all the history can give: its first Count - 1 bars have
   // no window). The first load computes the newest bars first, and a bar
   // left out (a gap) may still come: until then, looked at again.
   int possible = iBars(_Symbol, (ENUM_TIMEFRAMES)KsPeriod[column]) - count;
   if(KsReadTime[0] == closed && (rows > KS_MONTH_BARS || rows >= possible))
      KsDoneTime[column] = closed;
   if(KsWhy[column] != "")
      KsDeleteRanking(column);
   KsWhy[column] = "";

   int order[5], before[5];
   ArrayInitialize(before, 0);
   KsRankRow(KsRead, 0, order);
   for(int r = 0; r < 5; r++)
      KsRank[column * 5 + r] = order[r];
   KsLabel(column, "head", 0, 0, KsPeriodName[column] + "  " + TimeToString(KsReadTime[0]), KsTextColour);
   KsLabel(column, "columns", 0, KS_LINE_PIXELS, "     now   5 ago  21 ago", KsTextColour);
   for(int r = 0; r < 5; r++)
   {
      int c = order[r];
      double value = KsRead[c];
      string week = rows > KS_WEEK_BARS ? KsSigned(KsRead[KS_WEEK_BARS * 5 + c]) : "-";
      string month = rows > KS_MONTH_BARS ? KsSigned(KsRead[KS_MONTH_BARS * 5 + c]) : "-";
      int y = (r + 2) * KS_LINE_PIXELS;
      KsLabel(column, "row" + IntegerToString(r), 0, y,
              StringFormat("%s %7s %7s %7s", KsCurrencies[c], KsSigned(value), week, month), KsColourOf(value));
      KsLabel(column, "bar" + IntegerToString(r), KS_GAUGE_X, y, KsGauge(value), KsColourOf(value));
   }
   string pair = KsPairText(order[0], order[4]);
   KsLabel(column, "pair", 0, 7 * KS_LINE_PIXELS, "strongest against weakest: " + pair,
           StringFind(pair, " up") > 0 ? KsUpColour : KsDownColour);
   ChartRedraw(0);
   if(rows >= 2)
      KsRankRow(KsRead, 5, before);
   // Alerts only for bars that arrive while the panel is shown.
   if(shownBefore)
      KsAlerts(column, rows, order, before);
   else
      KsAlerted[column] = KsReadTime[0];
}

// Resolves the symbols; "" or what stops the panel (shown in every column).
string KsStart(const string prefix, const string suffix, const string map)
{
   KsObjects = "KestrovaStrength" + IntegerToString(KsCorner) + "_";
   string problem = KestrovaMapSymbols(prefix, suffix, map, KsSymbols);
   if(problem == "")
      problem = KestrovaSelectSymbols(KsSymbols);
   KsProblem = problem;
   for(int c = 0; c < KsColumns; c++)
      if(problem != "")
         KsShowWhy(c, problem);
   EventSetTimer(KESTROVA_RETRY_SECONDS);
   return(problem);
}

void KsUpdate(const int count)
{
   if(KsProblem != "")
      return;
   for(int c = 0; c < KsColumns; c++)
      KsUpdateColumn(c, count);
}

void KsStop()
{
   EventKillTimer();
   KsDeleteAll();
}
//+------------------------------------------------------------------+
