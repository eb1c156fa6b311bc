# The one list of the library's exports: every declaration of an export is
# generated from it. At configure time cmake/KestrovaExports.cmake writes the
# Windows module-definition files, the Linux version script and the tables
# the tests walk (kestrova_export_table.h); tools/generate writes the
# prototype block of include/kestrova.h and the #import blocks of the MQL
# import files, and a test fails while those committed blocks are not
# current. Names and ordinals may appear only once.
#
#   kestrova_section(TITLE [DOC text])
#       a heading (and an optional paragraph) above the exports that follow
#   kestrova_export(ORDINAL RESULT NAME ["TYPE name" ...] [LAYER layer [ROLLING]]
#                   [DOC text])
#       an export: the function NAME with C linkage and __stdcall on 32-bit
#       Windows; RESULT and each TYPE are int32, double or series (a pointer
#       to the caller's doubles); DOC is its comment in the header. Every
#       parameter needs its row in the parameter table (parameters.cmake).
#       LAYER: a cluster export of that layer (Raw, ND, Pair, PerPair,
#       Signals), ROLLING its rolling form; its definition is generated
#       (the per-pair family's member from its name's pair).
#   kestrova_placeholder(ORDINAL NAME32 NAME64 SYMBOL [DATA])
#       an entry exported only under its Microsoft-decorated names (32-bit
#       and 64-bit), an alias of SYMBOL from src/abi/placeholders.cpp
#
# Ordinals are those of the DLL's export directory (both architectures).
# Write DOC as a bracket argument, [[...]], each line as it is to appear.

kestrova_placeholder(1  "??0CKestrova@@QAE@XZ" "??0CKestrova@@QEAA@XZ" _ZN9CKestrova9ConstructEv)
kestrova_placeholder(2  "??4CKestrova@@QAEAAV0@ABV0@@Z" "??4CKestrova@@QEAAAEAV0@AEBV0@@Z" _ZN9CKestrovaaSERKS_)
kestrova_placeholder(25 "?fnKestrova@@YAHXZ" "?fnKestrova@@YAHXZ" _Z10fnKestrovav)
kestrova_placeholder(26 "?nKestrova@@3HA" "?nKestrova@@3HA" nKestrova DATA)

kestrova_section("Normalisation")
kestrova_export(22 int32  NormRange     "int32 start" "int32 end" "double top" "double bottom" "series series"
  DOC [[
Maps series[start ... end-1] linearly so that its maximum becomes top and
its minimum bottom. The extremes are scanned from the starting values
-999999999 (maximum) and +999999999 (minimum), which take part in the
comparison. Returns 0, or -6, -1, -2 (window), -7 when the range is zero
or NaN (series untouched).]])
kestrova_export(24 double NormToTrueMax "int32 start" "int32 end" "series series"
  DOC [[
Divides series[start ... end-1] by its largest absolute value. Returns that
divisor (999999999.0 for an empty window), or -6, -1, -2 (window), -7 when
the divisor is zero or NaN (series untouched).]])
kestrova_export(23 int32  NormToHypTan  "int32 start" "int32 end" "series series"
  DOC [[
Replaces every element of series[start ... end-1] by its hyperbolic
tangent; from |v| = 20 on the element is exactly +1 or -1, NaN stays NaN.
Returns the window length, or -6, -1, -2 (window).]])
kestrova_section("Pair correlation")
kestrova_export(17 double GetPairCorrLinear "int32 start" "int32 end" "series first" "series second" "series product"
  DOC [[
Pearson correlation r of first and second over [start, end), in one pass;
writes product[i] = (r * first[i]) * second[i] over the window. Returns r,
or -6, -1, -2 (window), -8 when the correlation is degenerate: a variance
term not above zero, or either window constant (product untouched). r can
be exactly -1.0; a valid window tells it apart from status -1. product may
be first or second.]])
kestrova_export(18 double GetPairCorrShape  "int32 start" "int32 end" "series first" "series second" "series product"
  DOC [[
Shape similarity s = 1 - rms(A - B), where A and B are copies of the two
windows scaled to largest magnitude 1; writes product[i] = (s * A[i]) * B[i].
Returns s (in [0, 1] for series of one sign), or -6, -1, -2 (window), -8
when either window is all zero or ends in NaN (product untouched).]])
kestrova_section("Derivative, smoothing, Taylor sum")
kestrova_export(3  int32  GetFirstDeriv     "int32 start" "int32 end" "double scale" "series input" "series output"
  DOC [[
Smoothed first derivative per element of scale * input over [start, end):
five-point derivative, then the five-point smoother, into output. Returns
the window length, or -6, -1, -2 (window). input may be output; elements
outside the window are not touched.]])
kestrova_export(20 int32  GetSmoothing      "int32 count" "int32 mode" "double width" "double damping" "series series"
  DOC [[
Smooths series[0 ... count-1] in place: with mode >= 1 a cosine-transform
filter (sinc blur of width `width`, regularised by `damping`) followed by
the five-point smoother, with mode <= 0 the five-point smoother alone.
Returns count, or -1, -2 (count), -3, -4, -5 (width and damping, checked
in both modes).]])
kestrova_export(21 int32  GetTaylorSum      "int32 start" "int32 end" "double shift" "double scale" "series input" "series output"
  DOC [[
Taylor-series change f(i + shift) - f(i) of f = scale * input over
[start, end), summed term by term with the smoothed derivative until a
term's norm / n is at most 1e-9. Returns the number of terms (1 ... 50),
0 when shift is 0 (output untouched), or -6, -1, -2 (window), -10, -11
(shift outside -20 ... 20, or NaN), -9 when 50 terms did not settle (the
output then holds the sum of 51 terms). input may be output.]])

kestrova_section("Currency cluster engine" DOC [[
Every cluster function takes the ten pair series eurusd ... chfjpy
(elements 0 ... count-1) and first replaces them in place by their values
smoothed as GetSmoothing(count, mode, width, damping, .) would, so a
caller that needs its prices unchanged passes copies. Its outputs are
written over 0 ... count-1 only. Arguments are checked in this order:
count, width and damping (as GetSmoothing), then shift, channel and
softening where the function has them; a failing check returns before
anything is written. On success the result is the raw layer's product of
its thirty coefficients (in (0, 1] for exchange rates). A function whose
lower layer fails (a status, a negative product or NaN) returns that
result unchanged without writing its own outputs; the pair series are
smoothed all the same.]])
# Every cluster export takes the ten pair series in pair order.
set(_cluster_pairs "series eurusd" "series gbpusd" "series usdchf" "series usdjpy" "series eurgbp"
                   "series eurchf" "series eurjpy" "series gbpchf" "series gbpjpy" "series chfjpy")
set(_cluster_smoothing "int32 count" "int32 mode" "double width" "double damping")
set(_cluster_currencies "series usdIndex" "series eurIndex" "series gbpIndex" "series chfIndex"
                        "series jpyIndex")
set(_cluster_per_pair ${_cluster_smoothing} "double scale" ${_cluster_pairs}
                      "series base" "series quote" "series pair")

kestrova_export(19 double GetRawClusterIndexes ${_cluster_smoothing} ${_cluster_pairs} ${_cluster_currencies}
                LAYER Raw
  DOC [[
The five raw currency indexes (USD, EUR, GBP, CHF, JPY), each the sum of
the weighted products of the six shape correlations of the currency's
four quotes, scaled to largest magnitude 1. Returns the product of the
thirty coefficients, or -1 ... -5, or a cluster code
(KESTROVA_E_CLUSTER_CORRELATION / _SCALING): the outputs of the blocks
before the failing one are complete, the failing block's output holds the
unscaled sum so far, the later ones are untouched.]])
kestrova_export(4  double GetNDClusterIndexes ${_cluster_smoothing} "double shift" "double scale"
                ${_cluster_pairs} ${_cluster_currencies} LAYER ND
  DOC [[
The five normalised differential indexes: the change of each raw index
times scale (the smoothed first derivative when shift is 0, the Taylor
change over shift bars otherwise), scaled to largest magnitude 1. Returns
the raw product, -1 ... -5, -10, -11, the raw layer's failure, or -7 when
the JPY output cannot be scaled (the other outputs' scalings do not
decide).]])
kestrova_export(14 double GetNormDiffIndexPair "int32 channel" ${_cluster_smoothing} "double shift" "double scale"
                ${_cluster_pairs} "series pair" "series base" "series quote" "series energy" LAYER Pair
  DOC [[
The differential index of the pair of `channel` (1 EURUSD, 2 GBPUSD,
3 USDCHF, 4 USDJPY, 5 EURGBP, 6 EURCHF, 7 EURJPY, 8 GBPCHF, 9 GBPJPY,
10 CHFJPY): the change of the base currency's raw index divided by the
quote currency's, scaled to largest magnitude 1, into pair; copies of the
two currencies' ND indexes into base and quote; the per-bar mean square of
all five ND indexes into energy. Returns the raw product, -1 ... -5, -10,
-11, -12, the ND layer's failure (outputs untouched), or -7 when pair
cannot be scaled (all four outputs written, pair unscaled).]])
kestrova_export(10 double GetNormDiffIndexEURUSD ${_cluster_per_pair} LAYER PerPair
  DOC [[
One function per pair, straight over the raw layer: the scaled smoothed
first derivatives of scale times the base currency's raw index (base),
the quote currency's (quote) and their ratio (pair). Returns the raw
product, -1 ... -5, the raw layer's failure (outputs untouched), or -7
when pair cannot be scaled (all three outputs written, pair unscaled).]])
kestrova_export(13 double GetNormDiffIndexGBPUSD ${_cluster_per_pair} LAYER PerPair)
kestrova_export(15 double GetNormDiffIndexUSDCHF ${_cluster_per_pair} LAYER PerPair)
kestrova_export(16 double GetNormDiffIndexUSDJPY ${_cluster_per_pair} LAYER PerPair)
kestrova_export(8  double GetNormDiffIndexEURGBP ${_cluster_per_pair} LAYER PerPair)
kestrova_export(7  double GetNormDiffIndexEURCHF ${_cluster_per_pair} LAYER PerPair)
kestrova_export(9  double GetNormDiffIndexEURJPY ${_cluster_per_pair} LAYER PerPair)
kestrova_export(11 double GetNormDiffIndexGBPCHF ${_cluster_per_pair} LAYER PerPair)
kestrova_export(12 double GetNormDiffIndexGBPJPY ${_cluster_per_pair} LAYER PerPair)
kestrova_export(6  double GetNormDiffIndexCHFJPY ${_cluster_per_pair} LAYER PerPair)
kestrova_export(5  double GetNDIRHTSignals "int32 channel" ${_cluster_smoothing} "double shift" "double scale"
                "double softening" ${_cluster_pairs} "series pair" "series base" "series quote" LAYER Signals
  DOC [[
Bounded signals of the pair of `channel` (as GetNormDiffIndexPair): each
of its pair, base and quote series x becomes tanh(w / (w^2 + softening))
with w = x * energy. Returns the raw product, -1 ... -5, -10 ... -13, or
the pair layer's failure unchanged (after a -7 of the pair layer the
outputs hold its series, not signals).]])
kestrova_section("Rolling history" DOC [[
Each rolling function runs one cluster function (named after "GetRolling")
over every trailing window of a longer history, so that the value shown at
a bar never depends on a later bar. The ten pair series hold `bars` prices
each, oldest first, and are only read; every output holds `bars` elements.
For every bar b from max(first, count - 1) to bars - 1 the cluster function
runs on fresh copies of the count bars ending at b, with the parameters
given (in its own order, after bars, first and threads), and the last
value of each of its outputs is written at b: bit for bit what that
function gives on that window. Every output of a window whose call fails
is NaN at b. No other element is written; bars < count writes nothing.

Returns 0 when every window succeeded, else the result of the earliest
failing window (a status, a negative product or NaN). A parameter the
cluster function refuses returns its status before anything is written.

threads: the most threads to use, 0 (or less) for one per processor. The
threads are started and joined inside the call (the calling thread works
too), at most 32, and only as many as the work keeps busy: a run of a few
milliseconds stays on the calling thread. The results are the same bits
for any number of threads. The threads and their stacks (1 MiB reserved
each in a 32-bit process, 4 MiB in a 64-bit one) are all the call
allocates; the calling thread needs about 250 KB of stack. The outputs
must not overlap the pair series.]])
set(_rolling "int32 bars" "int32 first" "int32 threads")
kestrova_export(27 double GetRollingRawClusterIndexes ${_rolling} ${_cluster_smoothing} ${_cluster_pairs}
                ${_cluster_currencies} LAYER Raw ROLLING
  DOC [[
GetRawClusterIndexes on every trailing window.]])
kestrova_export(28 double GetRollingNDClusterIndexes ${_rolling} ${_cluster_smoothing} "double shift" "double scale"
                ${_cluster_pairs} ${_cluster_currencies} LAYER ND ROLLING
  DOC [[
GetNDClusterIndexes on every trailing window.]])
kestrova_export(29 double GetRollingNormDiffIndexPair ${_rolling} "int32 channel" ${_cluster_smoothing} "double shift"
                "double scale" ${_cluster_pairs} "series pair" "series base" "series quote" "series energy"
                LAYER Pair ROLLING
  DOC [[
GetNormDiffIndexPair on every trailing window.]])
kestrova_export(30 double GetRollingNormDiffIndexFamily ${_rolling} "int32 channel" ${_cluster_per_pair}
                LAYER PerPair ROLLING
  DOC [[
The per-pair family on every trailing window: GetNormDiffIndexEURUSD ...
GetNormDiffIndexCHFJPY, the one of `channel` (1 EURUSD ... 10 CHFJPY; -12
outside 1 ... 10, tested after width and damping).]])
kestrova_export(31 double GetRollingNDIRHTSignals ${_rolling} "int32 channel" ${_cluster_smoothing} "double shift"
                "double scale" "double softening" ${_cluster_pairs} "series pair" "series base" "series quote"
                LAYER Signals ROLLING
  DOC [[
GetNDIRHTSignals on every trailing window.]])
unset(_rolling)
unset(_cluster_pairs)
unset(_cluster_smoothing)
unset(_cluster_currencies)
unset(_cluster_per_pair)
