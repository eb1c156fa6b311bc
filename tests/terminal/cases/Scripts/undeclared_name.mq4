// Refused: a name that is declared nowhere.
#property strict

int Counted = 0;

void OnStart()
{
   Counted++;
   Print("counted ", Countd);
}
