// The translation of the language features a kit program uses; each line
// printed is checked by the test.
#property strict
#property script_show_inputs

#define GREETING "mql" "4"

enum Fruit { Apple = 1, Pear, Plum = 10 };

input Fruit Chosen = Pear;       // Fruit
input string Label = "probe";    // Label
extern int Counter = 5;          // Changed by the script

struct Pair
{
   double low;
   double high;
};

int Twice(int value, int times = 2);

const int Sizes[] = { 3, 4, 5 };
double Series[];

void OnStart()
{
   Counter++;
   Print("enum ", EnumToString(Chosen), " ", (int)Chosen, ", counter ", Counter, ", label ", Label);
   Print("defaults ", Twice(4), " ", Twice(4, 3), ", static array of ", ArraySize(Sizes));
   datetime day = D'2024.03.01 12:30';
   color shade = C'255,0,128';
   Print("literals ", TimeToString(day + 86400, TIME_DATE | TIME_MINUTES), " ", (int)shade, " ", GREETING);
   string number = (string)2.5;
   Print("casts ", number, " ", (double)"1.25" * 2.0, " ", StringFormat("%05.1f|%-4s|%d", 3.14159, "ab", -7));
   ArrayResize(Series, 4);
   for(int i = 0; i < 4; i++)
      Series[i] = i;
   ArraySetAsSeries(Series, true);
   double copy[];
   ArrayCopy(copy, Series, 0, 0, 2);
   Pair span = Widest(Series);
   Print("series ", Series[0], " ", copy[0], " ", copy[1], ", span ", span.low, " ", span.high);
}

Pair Widest(const double &values[])
{
   Pair result;
   result.low = values[ArrayMinimum(values)];
   result.high = values[ArrayMaximum(values)];
   return(result);
}

int Twice(int value, int times)
{
   return(value * times);
}
