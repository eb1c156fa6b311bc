//+------------------------------------------------------------------+
//| KestrovaRanking.mqh: how the strength panel ranks the currencies, |
//| for the panel and for programs that follow its ranking. The same  |
//| file serves MQL4 and MQL5.                                        |
//+------------------------------------------------------------------+
#include <KestrovaInputs.mqh>

string KsCurrencies[5] = { "USD", "EUR", "GBP", "CHF", "JPY" };

// The index 0 ... 4 of a currency's name, -1 for none of the five.
int KsCurrencyIndex(const string name)
{
   for(int c = 0; c < 5; c++)
      if(KsCurrencies[c] == name)
         return(c);
   return(-1);
}

// Whether currency a (value va) ranks above currency b (value vb): the
// higher ND index first, equal values in the order USD, EUR, GBP, CHF, JPY,
// as the tool's strength table ranks them.
bool KsRanksAbove(const int a, const double va, const int b, const double vb)
{
   return(va > vb || (va == vb && a < b));
}

// Ranks the five values values[first ... first+4], strongest first.
void KsRankRow(const double &values[], const int first, int &order[])
{
   for(int c = 0; c < 5; c++)
   {
      int at = c;
      while(at > 0 && KsRanksAbove(c, values[first + c], order[at - 1], values[first + order[at - 1]]))
      {
         order[at] = order[at - 1];
         at--;
      }
      order[at] = c;
   }
}

// The pair of two currencies as the market quotes it, "up" when the first
// (the strongest) is its base currency: the table's pair line.
string KsPairText(const int strongest, const int weakest)
{
   for(int p = 0; p < 10; p++)
   {
      string base = StringSubstr(KestrovaPairNames[p], 0, 3), quote = StringSubstr(KestrovaPairNames[p], 3, 3);
      if(base == KsCurrencies[strongest] && quote == KsCurrencies[weakest])
         return(KestrovaPairNames[p] + " up");
      if(base == KsCurrencies[weakest] && quote == KsCurrencies[strongest])
         return(KestrovaPairNames[p] + " down");
   }
   return("-");
}

//+------------------------------------------------------------------+
