// Refused (strict mode warns: sign mismatch): a negative int stored in an
// unsigned variable.
#property strict

void OnStart()
{
   int offset = -3;
   uint position = 10;
   position = offset;
   Print(position);
}
