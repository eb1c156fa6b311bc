//+------------------------------------------------------------------+
//| KestrovaVersionBlock.mqh: the file version in a Windows version   |
//| block, as GetFileVersionInfoW returns it. The same file serves    |
//| MQL4 and MQL5.                                                    |
//+------------------------------------------------------------------+

// The little-endian 32-bit word at block[i ... i+3].
uint KestrovaBlockWord(const uchar &block[], const int i)
{
   return((uint)block[i] | ((uint)block[i + 1] << 8) | ((uint)block[i + 2] << 16) | ((uint)block[i + 3] << 24));
}

// The fixed part of the block starts with the signature 0xFEEF04BD at a
// 32-bit boundary, followed by the structure version and the file
// version's high and low words.
string KestrovaVersionFromBlock(const uchar &block[], const int size)
{
   for(int i = 0; i + 16 <= size; i += 4)
      if(KestrovaBlockWord(block, i) == 0xFEEF04BD)
      {
         uint high = KestrovaBlockWord(block, i + 8);
         uint low = KestrovaBlockWord(block, i + 12);
         return(StringFormat("%u.%u.%u.%u", high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF));
      }
   return("(version unknown: no fixed version part)");
}
//+------------------------------------------------------------------+
