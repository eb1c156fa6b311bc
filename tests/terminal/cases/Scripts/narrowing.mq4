// Refused (strict mode warns: possible loss of data due to type
// conversion): a double assigned to an int without a cast.
#property strict

void OnStart()
{
   double ratio = 2.5;
   int whole = (int)ratio;
   Print(whole);
   int rounded = ratio * 2.0;
   Print(rounded);
}
