// Refused (strict mode warns: variable not used).
#property strict

void OnStart()
{
   int used = 2;
   Print(used);
   int forgotten = 3;
}
