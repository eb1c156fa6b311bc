//+------------------------------------------------------------------+
//| KestrovaSelfCheck.mqh: the checks of the KestrovaSelfCheck        |
//| scripts (MQL4 and MQL5; the same file serves both). Calls every   |
//| function of Kestrova.dll on fixed data and prints each value it   |
//| gets next to the value the library computed when this file was    |
//| made, then a summary.                                             |
//|                                                                   |
//| Include it after the import file and define the script's inputs   |
//| PrintEveryValue and AlertSummary.                                 |
//+------------------------------------------------------------------+
// Relative tolerances (absolute below 1). Every build of the library gives
// the same bits (it has its own correctly rounded cos, sin and exp), so the
// tolerances only allow for the reading of the 17-digit numbers below.
#define KC_EXACT 1e-12
#define KC_LOOSE 1e-9

// BEGIN GENERATED mql-selfcheck-values: computed by this build of the library (tools/generate); do not edit.
#define KC_BARS 16
#define KC_TOP 1.0
#define KC_BOTTOM -1.0
#define KC_SCALE 100.0
#define KC_SHIFT 2.5
#define KC_SPECTRAL_MODE 1
#define KC_FIVE_POINT_MODE 0
#define KC_WIDTH 0.5
#define KC_DAMPING 0.02
#define KC_CLUSTER_SCALE 1.0
#define KC_PAIR_SHIFT 3.0
#define KC_SOFTENING 0.5
#define KC_PAIR_CHANNEL 4
#define KC_SIGNAL_CHANNEL 7
int KcPoints[3] =
{
   0, 8, 15
};
#define KC_ROLLING_COUNT 10
int KcRollingPoints[3] =
{
   8, 9, 15
};
// Ten pair series of KC_BARS bars each, oldest bar first, in pair order.
double KcPrices[160] =
{
   // EURUSD
   1.0819091796875, 1.08489990234375, 1.08306884765625, 1.0804443359375, 1.0809326171875, 1.07806396484375, 1.07568359375, 1.07275390625,
   1.074951171875, 1.07568359375, 1.07366943359375, 1.076904296875, 1.080078125, 1.078857421875, 1.076171875, 1.07794189453125,
   // GBPUSD
   1.27203369140625, 1.27301025390625, 1.2705078125, 1.26812744140625, 1.2652587890625, 1.26397705078125, 1.26104736328125, 1.25933837890625,
   1.25946044921875, 1.26153564453125, 1.26385498046875, 1.26556396484375, 1.26220703125, 1.265625, 1.26422119140625, 1.26641845703125,
   // USDCHF
   0.88238525390625, 0.88214111328125, 0.88128662109375, 0.88031005859375, 0.882568359375, 0.8812255859375, 0.8807373046875, 0.88067626953125,
   0.883056640625, 0.88555908203125, 0.88360595703125, 0.885986328125, 0.88629150390625, 0.8857421875, 0.88714599609375, 0.8876953125,
   // USDJPY
   148.2265625, 148.3515625, 148.1953125, 148.40234375, 148.8203125, 149.06640625, 149.4765625, 149.84765625,
   149.92578125, 149.7421875, 149.625, 149.78125, 149.65234375, 149.4453125, 149.28125, 149.60546875,
   // EURGBP
   0.85052490234375, 0.85223388671875, 0.8524169921875, 0.85198974609375, 0.85430908203125, 0.8529052734375, 0.85296630859375, 0.851806640625,
   0.853515625, 0.8526611328125, 0.84954833984375, 0.8509521484375, 0.855712890625, 0.8524169921875, 0.85125732421875, 0.85113525390625,
   // EURCHF
   0.95465087890625, 0.95703125, 0.9544677734375, 0.9510498046875, 0.9539794921875, 0.95001220703125, 0.9473876953125, 0.9447021484375,
   0.94927978515625, 0.95257568359375, 0.94866943359375, 0.95416259765625, 0.95721435546875, 0.95556640625, 0.9547119140625, 0.9569091796875,
   // EURJPY
   160.3671875, 160.94921875, 160.50390625, 160.3359375, 160.8671875, 160.703125, 160.7890625, 160.74609375,
   161.16015625, 161.07421875, 160.65234375, 161.30078125, 161.6328125, 161.23046875, 160.65234375, 161.26171875,
   // GBPCHF
   1.12237548828125, 1.1229248046875, 1.11968994140625, 1.1163330078125, 1.11669921875, 1.11383056640625, 1.11065673828125, 1.1090087890625,
   1.11224365234375, 1.1171875, 1.11669921875, 1.12127685546875, 1.11865234375, 1.12103271484375, 1.12152099609375, 1.12420654296875,
   // GBPJPY
   188.546875, 188.84765625, 188.2890625, 188.19140625, 188.296875, 188.41015625, 188.5, 188.70703125,
   188.828125, 188.90625, 189.1015625, 189.55859375, 188.89453125, 189.14453125, 188.7265625, 189.46484375,
   // CHFJPY
   167.98828125, 168.171875, 168.1640625, 168.58203125, 168.62109375, 169.16015625, 169.72265625, 170.15234375,
   169.77734375, 169.09375, 169.33984375, 169.0546875, 168.859375, 168.72265625, 168.2734375, 168.52734375
};
double KcWave[16] =
{
   -3, 1.625, 0.125, -1.375, -2.875, 1.75,
   0.25, -1.25, -2.75, 1.875, 0.375, -1.125,
   -2.625, 2, 0.5, -1
};
double KcExpectNormRange[4] =
{
   0, 0.50753768844222691, -0.63819095477384735, -0.14572864321607426
};
double KcExpectNormToTrueMax[4] =
{
   3, -1, -0.91666666666666663, -0.33333333333333331
};
double KcExpectNormToHypTan[4] =
{
   16, -0.99505475368673058, -0.99185972456820781, -0.76159415595576485
};
double KcExpectGetPairCorrLinear[4] =
{
   0.85325386182585905, 1.1742692342192955, 1.1551849813898409, 1.1647986140026008
};
double KcExpectGetPairCorrShape[4] =
{
   0.99535163246433556, 0.9866701368361126, 0.98107053985274784, 0.98896794266962762
};
double KcExpectGetFirstDeriv[4] =
{
   16, 0.36407470703125, -0.040486653645833329, 0.201416015625
};
double KcExpectGetSmoothing[4] =
{
   16, 1.0623994506527978, 1.0533876937314601, 1.0564944984296614
};
double KcExpectGetTaylorSum[4] =
{
   11, 0.33899692716130614, 0.028440137203137639, 1.0228239241459416
};
double KcExpectGetRawClusterIndexes[19] =
{
   0.90585448677100056, 1.0623994506527978, 1.0533876937314601, 1.0564944984296614, 0.98497115244263345, 0.9996696377276344,
   0.9980143135134808, 0.99984842691232134, 0.99338854794483944, 0.99906130999592679, 1, 0.99035545767653199,
   0.99774371736789957, 0.98659450867499088, 0.999537522409359, 0.98439975183730744, 1, 0.98843056339938262,
   0.9921581109994253
};
double KcExpectGetNDClusterIndexes[16] =
{
   0.90751384220579823, 0.43950977370414179, 0.31509697032508016, 0.023853689681387708, 0.29876470722550202, 0.48395744726539491,
   0.58553820480155516, -0.98023645219748823, 0.44930477110124889, 0.34520729518329196, 0.5819558677085972, -0.63636163578214433,
   -0.79342171499677139, -0.42645089742957049, -0.3761707315962256, 0.23218654290921079
};
double KcExpectGetNormDiffIndexPair[13] =
{
   0.90751384220579823, 0.68827495495096536, 0.030391271032161705, 0.15200169828474466, 0.70987373076834848, 0.017715290108817734,
   0.18220499304348575, -0.64315325454269534, -0.041293385374049064, -0.10116423058048538, 0.51901888196899715, 0.46661391588967999,
   0.40660456862226046
};
double KcExpectGetNormDiffIndexEURUSD[10] =
{
   0.90751384220579823, 0.29876470722550202, 0.48395744726539491, 0.58553820480155516, 0.43950977370414179, 0.31509697032508016,
   0.023853689681387708, -0.18742151387733033, -0.023255619410057157, 0.2092418576072371
};
double KcExpectGetNormDiffIndexGBPUSD[10] =
{
   0.90751384220579823, -0.98023645219748823, 0.44930477110124889, 0.34520729518329196, 0.43950977370414179, 0.31509697032508016,
   0.023853689681387708, -0.7560411310206645, 0.057519244599391131, 0.16304002753426239
};
double KcExpectGetNormDiffIndexUSDCHF[10] =
{
   0.90751384220579823, 0.43950977370414179, 0.31509697032508016, 0.023853689681387708, 0.5819558677085972, -0.63636163578214433,
   -0.79342171499677139, -0.19600442594417206, 1, 0.90009317959060098
};
double KcExpectGetNormDiffIndexUSDJPY[10] =
{
   0.90751384220579823, 0.43950977370414179, 0.31509697032508016, 0.023853689681387708, -0.42645089742957049, -0.3761707315962256,
   0.23218654290921079, 0.42827142440792138, 0.34685367708670928, -0.093406784451945835
};
double KcExpectGetNormDiffIndexEURGBP[10] =
{
   0.90751384220579823, 0.29876470722550202, 0.48395744726539491, 0.58553820480155516, -0.98023645219748823, 0.44930477110124889,
   0.34520729518329196, 1, -0.1304817239751091, 0.016327147467974319
};
double KcExpectGetNormDiffIndexEURCHF[10] =
{
   0.90751384220579823, 0.29876470722550202, 0.48395744726539491, 0.58553820480155516, 0.5819558677085972, -0.63636163578214433,
   -0.79342171499677139, -0.28736125983063771, 0.58047054717348245, 0.73045203656619717
};
double KcExpectGetNormDiffIndexEURJPY[10] =
{
   0.90751384220579823, 0.29876470722550202, 0.48395744726539491, 0.58553820480155516, -0.42645089742957049, -0.3761707315962256,
   0.23218654290921079, 0.85354261240263707, 0.96915963831165775, 0.23281648594781459
};
double KcExpectGetNormDiffIndexGBPCHF[10] =
{
   0.90751384220579823, -0.98023645219748823, 0.44930477110124889, 0.34520729518329196, 0.5819558677085972, -0.63636163578214433,
   -0.79342171499677139, -0.79502324599707852, 0.56007480885952265, 0.61055080914109283
};
double KcExpectGetNormDiffIndexGBPJPY[10] =
{
   0.90751384220579823, -0.98023645219748823, 0.44930477110124889, 0.34520729518329196, -0.42645089742957049, -0.3761707315962256,
   0.23218654290921079, -0.66436361924310605, 0.89207915673389526, 0.15186417461727597
};
double KcExpectGetNormDiffIndexCHFJPY[10] =
{
   0.90751384220579823, 0.5819558677085972, -0.63636163578214433, -0.79342171499677139, -0.42645089742957049, -0.3761707315962256,
   0.23218654290921079, 0.54717623313547725, -0.2110655229444155, -0.59151528453543289
};
double KcExpectGetNDIRHTSignals[10] =
{
   0.90751384220579823, 0.46976424507858888, 0.36746368953820507, 0.10572405737866827, 0.20333268365995674, 0.20210963480365407,
   0.25343717126305754, -0.28015050894131888, -0.15928554189579194, 0.10544332534595142
};
double KcExpectGetRollingRawClusterIndexes[16] =
{
   0, 0, 1, 0.99806127577685944, 0, 0.99538745722802657,
   0.99908146877003667, 0, 0.99021508391495994, 1, 0, 0.99701159548832408,
   0.97918685887239532, 0, 0.98681443642829347, 1
};
double KcExpectGetRollingNDClusterIndexes[16] =
{
   0, 0, 0.3620291366370752, 1, 0, 0.39248295793532467,
   0.98477628183235788, 0, 0.76162138705704985, 0.39558356608856038, 0, -1,
   -0.81624760722643941, 0, -0.044492068150674191, -0.26113160631090554
};
double KcExpectGetRollingNormDiffIndexPair[13] =
{
   0, 0, 0.55732588725797294, -0.31171567248979709, 0, 0.63763240103684549,
   0.075194790266619876, 0, -0.43982621931519739, 0.51581157555546808, 0, 0.24339117673746347,
   0.23485987011454937
};
double KcExpectGetRollingNormDiffIndexFamily[10] =
{
   0, 0, 0.10776612436365843, 0.59406775710532889, 0, -0.43982621931519739,
   0.51581157555546808, 0, 0.64881724941024999, 0.27645943966770198
};
double KcExpectGetRollingNDIRHTSignals[10] =
{
   0, 0, 0.29207098064770731, 0.12806559782721874, 0, 0.052338696242765763,
   0.26231081398476525, 0, -0.20629884593546963, 0.23112552632926467
};
double KcExpectStatuses[5] =
{
   -1, -6, -10, -12, -13
};
// END GENERATED mql-selfcheck-values

// Fresh copies of the ten pairs for every cluster call: the cluster
// functions smooth these arrays in place.
double EurUsd[], GbpUsd[], UsdChf[], UsdJpy[], EurGbp[], EurChf[], EurJpy[], GbpChf[], GbpJpy[], ChfJpy[];

// The values of the current check and what each one is.
double KcGot[];
string KcWhat[];
int    KcValues = 0;
int    KcMismatches = 0;

void LoadPair(double &dest[], const int pairIndex)
{
   ArrayResize(dest, KC_BARS);
   ArrayCopy(dest, KcPrices, 0, pairIndex * KC_BARS, KC_BARS);
}

void LoadPairs()
{
   LoadPair(EurUsd, 0); LoadPair(GbpUsd, 1); LoadPair(UsdChf, 2); LoadPair(UsdJpy, 3); LoadPair(EurGbp, 4);
   LoadPair(EurChf, 5); LoadPair(EurJpy, 6); LoadPair(GbpChf, 7); LoadPair(GbpJpy, 8); LoadPair(ChfJpy, 9);
}

void LoadWave(double &dest[])
{
   ArrayResize(dest, KC_BARS);
   ArrayCopy(dest, KcWave, 0, 0, KC_BARS);
}

void Zeros(double &dest[])
{
   ArrayResize(dest, KC_BARS);
   ArrayInitialize(dest, 0.0);
}

void Begin()
{
   ArrayResize(KcGot, 0);
   ArrayResize(KcWhat, 0);
}

void Add(const string what, const double value)
{
   int n = ArraySize(KcGot);
   ArrayResize(KcGot, n + 1);
   ArrayResize(KcWhat, n + 1);
   KcGot[n] = value;
   KcWhat[n] = what;
}

// The check points of an array the call wrote.
void AddPoints(const string name, const double &values[])
{
   for(int i = 0; i < ArraySize(KcPoints); i++)
      Add(name + "[" + IntegerToString(KcPoints[i]) + "]", values[KcPoints[i]]);
}

// The check points of an output of a rolling function.
void AddRollingPoints(const string name, const double &values[])
{
   for(int i = 0; i < ArraySize(KcRollingPoints); i++)
      Add(name + "[" + IntegerToString(KcRollingPoints[i]) + "]", values[KcRollingPoints[i]]);
}

void Report(const string function, const double &expected[], const double tolerance)
{
   int n = ArraySize(KcGot);
   if(n != ArraySize(expected))
   {
      Print(function, ": ", n, " values against ", ArraySize(expected), " expected: the script is out of step with its data");
      KcMismatches++;
      return;
   }
   for(int i = 0; i < n; i++)
   {
      // A NaN fails this comparison, as it should.
      bool same = MathAbs(KcGot[i] - expected[i]) <= tolerance * MathMax(1.0, MathAbs(expected[i]));
      KcValues++;
      if(!same)
         KcMismatches++;
      if(PrintEveryValue || !same)
         Print(StringFormat("%-24s %-12s got %.15g  expected %.15g  %s",
                            function, KcWhat[i], KcGot[i], expected[i], same ? "ok" : "MISMATCH"));
   }
}

void CheckSeriesFunctions()
{
   double s[], first[], second[], out[], product[];
   Zeros(out);
   Zeros(product);

   LoadPair(s, 0);
   Begin(); Add("result", NormRange(0, KC_BARS, KC_TOP, KC_BOTTOM, s)); AddPoints("series", s);
   Report("NormRange", KcExpectNormRange, KC_EXACT);

   LoadWave(s);
   Begin(); Add("result", NormToTrueMax(0, KC_BARS, s)); AddPoints("series", s);
   Report("NormToTrueMax", KcExpectNormToTrueMax, KC_EXACT);

   LoadWave(s);
   Begin(); Add("result", NormToHypTan(0, KC_BARS, s)); AddPoints("series", s);
   Report("NormToHypTan", KcExpectNormToHypTan, KC_LOOSE);

   LoadPair(first, 0);
   LoadPair(second, 1);
   Begin(); Add("result", GetPairCorrLinear(0, KC_BARS, first, second, product)); AddPoints("product", product);
   Report("GetPairCorrLinear", KcExpectGetPairCorrLinear, KC_EXACT);

   LoadPair(second, 2);
   Begin(); Add("result", GetPairCorrShape(0, KC_BARS, first, second, product)); AddPoints("product", product);
   Report("GetPairCorrShape", KcExpectGetPairCorrShape, KC_EXACT);

   Begin(); Add("result", GetFirstDeriv(0, KC_BARS, KC_SCALE, first, out)); AddPoints("output", out);
   Report("GetFirstDeriv", KcExpectGetFirstDeriv, KC_EXACT);

   LoadPair(s, 0);
   Begin(); Add("result", GetSmoothing(KC_BARS, KC_SPECTRAL_MODE, KC_WIDTH, KC_DAMPING, s)); AddPoints("series", s);
   Report("GetSmoothing", KcExpectGetSmoothing, KC_LOOSE);

   Begin(); Add("result", GetTaylorSum(0, KC_BARS, KC_SHIFT, KC_SCALE, first, out)); AddPoints("output", out);
   Report("GetTaylorSum", KcExpectGetTaylorSum, KC_EXACT);
}

// The ten per-pair functions share one parameter list; member 0 ... 9 runs
// the one of that pair (pair order) and reports it.
void CheckPairFamilyMember(const int member, double &pair[], double &base[], double &quote[])
{
   LoadPairs();
   double r = EMPTY_VALUE;
   switch(member)
   {
      case 0: r = GetNormDiffIndexEURUSD(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
      case 1: r = GetNormDiffIndexGBPUSD(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
      case 2: r = GetNormDiffIndexUSDCHF(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
      case 3: r = GetNormDiffIndexUSDJPY(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
      case 4: r = GetNormDiffIndexEURGBP(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
      case 5: r = GetNormDiffIndexEURCHF(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
      case 6: r = GetNormDiffIndexEURJPY(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
      case 7: r = GetNormDiffIndexGBPCHF(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
      case 8: r = GetNormDiffIndexGBPJPY(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
      case 9: r = GetNormDiffIndexCHFJPY(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_CLUSTER_SCALE,
                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy, base, quote, pair); break;
   }
   Begin(); Add("result", r); AddPoints("base", base); AddPoints("quote", quote); AddPoints("pair", pair);
   switch(member)
   {
      case 0: Report("GetNormDiffIndexEURUSD", KcExpectGetNormDiffIndexEURUSD, KC_EXACT); break;
      case 1: Report("GetNormDiffIndexGBPUSD", KcExpectGetNormDiffIndexGBPUSD, KC_EXACT); break;
      case 2: Report("GetNormDiffIndexUSDCHF", KcExpectGetNormDiffIndexUSDCHF, KC_EXACT); break;
      case 3: Report("GetNormDiffIndexUSDJPY", KcExpectGetNormDiffIndexUSDJPY, KC_EXACT); break;
      case 4: Report("GetNormDiffIndexEURGBP", KcExpectGetNormDiffIndexEURGBP, KC_EXACT); break;
      case 5: Report("GetNormDiffIndexEURCHF", KcExpectGetNormDiffIndexEURCHF, KC_EXACT); break;
      case 6: Report("GetNormDiffIndexEURJPY", KcExpectGetNormDiffIndexEURJPY, KC_EXACT); break;
      case 7: Report("GetNormDiffIndexGBPCHF", KcExpectGetNormDiffIndexGBPCHF, KC_EXACT); break;
      case 8: Report("GetNormDiffIndexGBPJPY", KcExpectGetNormDiffIndexGBPJPY, KC_EXACT); break;
      case 9: Report("GetNormDiffIndexCHFJPY", KcExpectGetNormDiffIndexCHFJPY, KC_EXACT); break;
   }
}

void CheckClusterLayers()
{
   double usd[], eur[], gbp[], chf[], jpy[], pair[], base[], quote[], energy[];
   Zeros(usd); Zeros(eur); Zeros(gbp); Zeros(chf); Zeros(jpy);
   Zeros(pair); Zeros(base); Zeros(quote); Zeros(energy);
   double r;

   LoadPairs();
   r = GetRawClusterIndexes(KC_BARS, KC_SPECTRAL_MODE, KC_WIDTH, KC_DAMPING,
                            EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                            usd, eur, gbp, chf, jpy);
   // The first pair array is checked too: it now holds smoothed prices.
   Begin(); Add("result", r); AddPoints("eurusd", EurUsd);
   AddPoints("usdIndex", usd); AddPoints("eurIndex", eur); AddPoints("gbpIndex", gbp);
   AddPoints("chfIndex", chf); AddPoints("jpyIndex", jpy);
   Report("GetRawClusterIndexes", KcExpectGetRawClusterIndexes, KC_LOOSE);

   LoadPairs();
   r = GetNDClusterIndexes(KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, 0.0, KC_CLUSTER_SCALE,
                           EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                           usd, eur, gbp, chf, jpy);
   Begin(); Add("result", r);
   AddPoints("usdIndex", usd); AddPoints("eurIndex", eur); AddPoints("gbpIndex", gbp);
   AddPoints("chfIndex", chf); AddPoints("jpyIndex", jpy);
   Report("GetNDClusterIndexes", KcExpectGetNDClusterIndexes, KC_EXACT);

   LoadPairs();
   r = GetNormDiffIndexPair(KC_PAIR_CHANNEL, KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, KC_PAIR_SHIFT,
                            KC_CLUSTER_SCALE,
                            EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                            pair, base, quote, energy);
   Begin(); Add("result", r);
   AddPoints("pair", pair); AddPoints("base", base); AddPoints("quote", quote); AddPoints("energy", energy);
   Report("GetNormDiffIndexPair", KcExpectGetNormDiffIndexPair, KC_EXACT);

   for(int member = 0; member < 10; member++)
      CheckPairFamilyMember(member, pair, base, quote);

   LoadPairs();
   r = GetNDIRHTSignals(KC_SIGNAL_CHANNEL, KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, 0.0,
                        KC_CLUSTER_SCALE, KC_SOFTENING,
                        EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                        pair, base, quote);
   Begin(); Add("result", r); AddPoints("pair", pair); AddPoints("base", base); AddPoints("quote", quote);
   Report("GetNDIRHTSignals", KcExpectGetNDIRHTSignals, KC_LOOSE);
}

// The rolling functions over windows of KC_ROLLING_COUNT bars: they only
// read the pair arrays and leave the outputs before the first window as
// they were (0 here).
void CheckRollingFunctions()
{
   double o0[], o1[], o2[], o3[], o4[];
   double r;
   LoadPairs();

   Zeros(o0); Zeros(o1); Zeros(o2); Zeros(o3); Zeros(o4);
   r = GetRollingRawClusterIndexes(KC_BARS, 0, 0, KC_ROLLING_COUNT, KC_SPECTRAL_MODE, KC_WIDTH, KC_DAMPING,
                                   EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                                   o0, o1, o2, o3, o4);
   Begin(); Add("result", r);
   AddRollingPoints("usdIndex", o0); AddRollingPoints("eurIndex", o1); AddRollingPoints("gbpIndex", o2);
   AddRollingPoints("chfIndex", o3); AddRollingPoints("jpyIndex", o4);
   Report("GetRollingRawClusterIndexes", KcExpectGetRollingRawClusterIndexes, KC_LOOSE);

   Zeros(o0); Zeros(o1); Zeros(o2); Zeros(o3); Zeros(o4);
   r = GetRollingNDClusterIndexes(KC_BARS, 0, 0, KC_ROLLING_COUNT, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING,
                                  KC_PAIR_SHIFT, KC_CLUSTER_SCALE,
                                  EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                                  o0, o1, o2, o3, o4);
   Begin(); Add("result", r);
   AddRollingPoints("usdIndex", o0); AddRollingPoints("eurIndex", o1); AddRollingPoints("gbpIndex", o2);
   AddRollingPoints("chfIndex", o3); AddRollingPoints("jpyIndex", o4);
   Report("GetRollingNDClusterIndexes", KcExpectGetRollingNDClusterIndexes, KC_EXACT);

   Zeros(o0); Zeros(o1); Zeros(o2); Zeros(o3);
   r = GetRollingNormDiffIndexPair(KC_BARS, 0, 0, KC_PAIR_CHANNEL, KC_ROLLING_COUNT, KC_FIVE_POINT_MODE, KC_WIDTH,
                                   KC_DAMPING, 0.0, KC_CLUSTER_SCALE,
                                   EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                                   o0, o1, o2, o3);
   Begin(); Add("result", r);
   AddRollingPoints("pair", o0); AddRollingPoints("base", o1); AddRollingPoints("quote", o2);
   AddRollingPoints("energy", o3);
   Report("GetRollingNormDiffIndexPair", KcExpectGetRollingNormDiffIndexPair, KC_EXACT);

   Zeros(o0); Zeros(o1); Zeros(o2);
   r = GetRollingNormDiffIndexFamily(KC_BARS, 0, 0, KC_SIGNAL_CHANNEL, KC_ROLLING_COUNT, KC_FIVE_POINT_MODE, KC_WIDTH,
                                     KC_DAMPING, KC_CLUSTER_SCALE,
                                     EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                                     o0, o1, o2);
   Begin(); Add("result", r);
   AddRollingPoints("base", o0); AddRollingPoints("quote", o1); AddRollingPoints("pair", o2);
   Report("GetRollingNormDiffIndexFamily", KcExpectGetRollingNormDiffIndexFamily, KC_EXACT);

   Zeros(o0); Zeros(o1); Zeros(o2);
   r = GetRollingNDIRHTSignals(KC_BARS, 0, 0, KC_SIGNAL_CHANNEL, KC_ROLLING_COUNT, KC_FIVE_POINT_MODE, KC_WIDTH,
                               KC_DAMPING, 0.0, KC_CLUSTER_SCALE, KC_SOFTENING,
                               EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                               o0, o1, o2);
   Begin(); Add("result", r);
   AddRollingPoints("pair", o0); AddRollingPoints("base", o1); AddRollingPoints("quote", o2);
   Report("GetRollingNDIRHTSignals", KcExpectGetRollingNDIRHTSignals, KC_LOOSE);
}

// Refused calls: each should return its status before it touches any
// array, but every array holds what the call would use had it not refused
// (an old or broken DLL must not write past an array's end).
void CheckStatuses()
{
   double s[], out[], pair[], base[], quote[], energy[], tooLong[];
   LoadPair(s, 0);
   Zeros(out); Zeros(pair); Zeros(base); Zeros(quote); Zeros(energy);
   ArrayResize(tooLong, KESTROVA_MAX_BARS + 1);
   ArrayInitialize(tooLong, 1.0);
   LoadPairs();

   Begin();
   Add("count 751", GetSmoothing(KESTROVA_MAX_BARS + 1, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, tooLong));
   Add("end < start", NormRange(5, 4, KC_TOP, KC_BOTTOM, s));
   Add("shift 25", GetTaylorSum(0, KC_BARS, 25.0, KC_SCALE, s, out));
   Add("channel 11", GetNormDiffIndexPair(11, KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, 0.0, KC_CLUSTER_SCALE,
                                          EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                                          pair, base, quote, energy));
   Add("softening 0", GetNDIRHTSignals(KC_SIGNAL_CHANNEL, KC_BARS, KC_FIVE_POINT_MODE, KC_WIDTH, KC_DAMPING, 0.0,
                                       KC_CLUSTER_SCALE, 0.0,
                                       EurUsd, GbpUsd, UsdChf, UsdJpy, EurGbp, EurChf, EurJpy, GbpChf, GbpJpy, ChfJpy,
                                       pair, base, quote));
   Report("statuses", KcExpectStatuses, 0.0);
   for(int i = 0; i < ArraySize(KcGot); i++)
      Print("status ", DoubleToString(KcGot[i], 0), " (", KcWhat[i], "): ", KestrovaStatusText(KcGot[i]));
}

// Runs every check (after KestrovaSelfCheckMayRun). The last line printed
// starts with "Kestrova self-check: PASS" or "Kestrova self-check: FAIL", for
// people and for harnesses alike.
// False, with the FAIL line, when the script may not call DLLs: call it
// before anything of a DLL.
bool KestrovaSelfCheckMayRun()
{
   if(TerminalInfoInteger(TERMINAL_DLLS_ALLOWED) && MQLInfoInteger(MQL_DLLS_ALLOWED))
      return(true);
   string refused = "Kestrova self-check: FAIL: DLL imports are not allowed (allow them in the terminal's "
                    "options, Expert Advisors tab, and on this script's Common tab)";
   Alert(refused);
   Print(refused);
   return(false);
}

void KestrovaRunSelfCheck(const string dllVersion, const int dllBits)
{
   Print("Kestrova self-check of Kestrova.dll ", dllVersion, ", ", dllBits, "-bit");
   KcValues = 0;
   KcMismatches = 0;
   CheckSeriesFunctions();
   CheckClusterLayers();
   CheckRollingFunctions();
   CheckStatuses();

   string summary = StringFormat("Kestrova self-check: %s: %d values compared, %d mismatches, Kestrova.dll %s, %d-bit",
                                 KcMismatches == 0 ? "PASS" : "FAIL", KcValues, KcMismatches, dllVersion, dllBits);
   if(AlertSummary)
      Alert(summary, KcMismatches == 0 ? ": the DLL works as built." : ": see the Experts tab.");
   Print(summary);
}
//+------------------------------------------------------------------+
