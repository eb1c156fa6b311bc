// Compiles, then stops: an index outside the array is a critical error.
#property strict

void OnStart()
{
   double values[];
   ArrayResize(values, 3);
   for(int i = 0; i <= 3; i++)
      values[i] = i;
   Print("not reached");
}
