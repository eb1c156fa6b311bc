// Compiles, then stops: an integer division by zero is a critical error.
#property strict

void OnStart()
{
   int divisor = StringLen("");
   Print("ratio ", 10 / divisor);
}
