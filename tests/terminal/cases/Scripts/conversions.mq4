// MQL's own conversions, as MetaEditor compiles them: a number assigned to
// a string takes its text, a string assigned to a number its value, a long
// or ulong divided by a double is a double, ArrayCopy converts each element.
#property strict

void OnStart()
  {
   string text = 1.5;
   double value = text;
   ulong micros = 2500;
   double millis = micros / 1000.0;
   int whole[] = {1, 2, 3};
   double real[];
   ArrayCopy(real, whole);
   Print("conversions ", text, " ", value * 2, " ", millis, " ", real[2] / 2);
  }
