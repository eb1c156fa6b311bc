/*
 * Kestrova: currency cluster math over caller-owned series of doubles.
 *
 * Every function is a synchronous computation on the caller's thread (the
 * rolling functions may share the work with threads of their own, joined
 * before they return). A
 * "series" is a pointer to element 0 of the caller's array of doubles; the
 * library never checks it for null and never keeps it. Windows (start, end)
 * mean elements start ... end-1 and are valid when end - start is 0 or lies
 * in 10 ... 750. Results are either the function's value or a negative
 * status code (KESTROVA_E_*), returned as an int32 or as a double of the same
 * value. Calls on different threads are independent: each call keeps its
 * working storage on its own stack (about 150 KB at most) and allocates
 * nothing; the spectral smoothing shares read-only cosine tables (static,
 * up to 17.4 MiB) that never change a result.
 */
#ifndef KESTROVA_H
#define KESTROVA_H

#include <stdint.h>

/* Calling convention of every export: the Windows API convention on 32-bit
 * Windows, the platform default elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define KESTROVA_CALL __stdcall
#else
#define KESTROVA_CALL
#endif

/* The type of a double result: double for every caller. The 32-bit DLL
 * itself defines these functions as returning long double, which the
 * Windows convention returns in the same register (the x87 ST(0)): it loads
 * each result there in its exact 80-bit form, which raises no x87 exception
 * and keeps every bit of a NaN. */
#if defined(KESTROVA_BUILDING) && defined(_WIN32) && !defined(_WIN64) && defined(__GNUC__)
#define KESTROVA_DOUBLE_RESULT long double
#else
#define KESTROVA_DOUBLE_RESULT double
#endif

#if defined(KESTROVA_BUILDING) && defined(__GNUC__) && !defined(_WIN32)
#define KESTROVA_API __attribute__((visibility("default")))
#elif defined(_WIN32) && defined(KESTROVA_DLL_IMPORT)
/* Code linked with the DLL's import library (the build defines this for
 * it): calls and function addresses go through the import table to the
 * DLL's own functions rather than through local stubs. */
#define KESTROVA_API __declspec(dllimport)
#else
#define KESTROVA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Largest bar count or window length any function accepts. */
#define KESTROVA_MAX_BARS 750
/* Smallest non-empty bar count or window length. */
#define KESTROVA_MIN_BARS 10
/* Pairs of every cluster function; its channel is 1 ... KESTROVA_PAIR_COUNT. */
#define KESTROVA_PAIR_COUNT 10

/* BEGIN GENERATED c-statuses: from src/abi/statuses.h by tools/generate; do not edit. */
/* Status codes, returned in place of a result. */
#define KESTROVA_E_TOO_LONG (-1)         /* the bar count or window length is above 750 */
#define KESTROVA_E_TOO_SHORT (-2)        /* the bar count is below 10, or the window holds 1 to 9
                                          * elements */
#define KESTROVA_E_DAMPING_ZERO (-3)     /* damping is 0 (or NaN) while width is not 0 */
#define KESTROVA_E_WIDTH_NEGATIVE (-4)   /* width is negative or NaN */
#define KESTROVA_E_DAMPING_NEGATIVE (-5) /* damping is negative or NaN */
#define KESTROVA_E_WINDOW_REVERSED (-6)  /* the window ends before it starts (end < start) */
#define KESTROVA_E_NOT_NORMALISABLE (-7) /* a series cannot be normalised: its range is zero, or it
                                          * is zero throughout */
#define KESTROVA_E_CORRELATION (-8)      /* a correlation is degenerate: an input window is constant
                                          * or zero throughout */
#define KESTROVA_E_NOT_CONVERGED (-9)    /* the Taylor sum did not settle within 50 terms */
#define KESTROVA_E_SHIFT_TOO_HIGH (-10)  /* shift is above 20 */
#define KESTROVA_E_SHIFT_TOO_LOW (-11)   /* shift is below -20, or NaN */
#define KESTROVA_E_CHANNEL (-12)         /* channel is outside 1 ... 10 */
#define KESTROVA_E_SOFTENING (-13)       /* softening is below 1e-9, or NaN */

/* Cluster codes of the raw layer. Blocks: 1 USD, 2 EUR, 3 GBP, 4 CHF, 5 JPY. Correlation k
 * (0 ... 5) of currency block b met a series that is zero throughout: -(100 b + 10 + k). The index
 * of currency block b is zero throughout, or NaN, and cannot be scaled: -(100 b + 16). */
#define KESTROVA_E_CLUSTER_CORRELATION(block, k) (-(100 * (block) + 10 + (k)))
#define KESTROVA_E_CLUSTER_SCALING(block) (-(100 * (block) + 16))
/* END GENERATED c-statuses */

/* BEGIN GENERATED c-prototypes: from src/abi/exports.cmake by tools/generate; do not edit. */
/* ---- Normalisation ---------------------------------------------------- */

/* Maps series[start ... end-1] linearly so that its maximum becomes top and
 * its minimum bottom. The extremes are scanned from the starting values
 * -999999999 (maximum) and +999999999 (minimum), which take part in the
 * comparison. Returns 0, or -6, -1, -2 (window), -7 when the range is zero
 * or NaN (series untouched). */
KESTROVA_API int32_t KESTROVA_CALL NormRange(int32_t start, int32_t end, double top, double bottom,
                                             double* series);

/* Divides series[start ... end-1] by its largest absolute value. Returns that
 * divisor (999999999.0 for an empty window), or -6, -1, -2 (window), -7 when
 * the divisor is zero or NaN (series untouched). */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL NormToTrueMax(int32_t start, int32_t end,
                                                                double* series);

/* Replaces every element of series[start ... end-1] by its hyperbolic
 * tangent; from |v| = 20 on the element is exactly +1 or -1, NaN stays NaN.
 * Returns the window length, or -6, -1, -2 (window). */
KESTROVA_API int32_t KESTROVA_CALL NormToHypTan(int32_t start, int32_t end, double* series);

/* ---- Pair correlation ------------------------------------------------- */

/* Pearson correlation r of first and second over [start, end), in one pass;
 * writes product[i] = (r * first[i]) * second[i] over the window. Returns r,
 * or -6, -1, -2 (window), -8 when the correlation is degenerate: a variance
 * term not above zero, or either window constant (product untouched). r can
 * be exactly -1.0; a valid window tells it apart from status -1. product may
 * be first or second. */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetPairCorrLinear(
    int32_t start, int32_t end, double* first, double* second, double* product);

/* Shape similarity s = 1 - rms(A - B), where A and B are copies of the two
 * windows scaled to largest magnitude 1; writes product[i] = (s * A[i]) * B[i].
 * Returns s (in [0, 1] for series of one sign), or -6, -1, -2 (window), -8
 * when either window is all zero or ends in NaN (product untouched). */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetPairCorrShape(
    int32_t start, int32_t end, double* first, double* second, double* product);

/* ---- Derivative, smoothing, Taylor sum -------------------------------- */

/* Smoothed first derivative per element of scale * input over [start, end):
 * five-point derivative, then the five-point smoother, into output. Returns
 * the window length, or -6, -1, -2 (window). input may be output; elements
 * outside the window are not touched. */
KESTROVA_API int32_t KESTROVA_CALL GetFirstDeriv(int32_t start, int32_t end, double scale,
                                                 double* input, double* output);

/* Smooths series[0 ... count-1] in place: with mode >= 1 a cosine-transform
 * filter (sinc blur of width `width`, regularised by `damping`) followed by
 * the five-point smoother, with mode <= 0 the five-point smoother alone.
 * Returns count, or -1, -2 (count), -3, -4, -5 (width and damping, checked
 * in both modes). */
KESTROVA_API int32_t KESTROVA_CALL GetSmoothing(int32_t count, int32_t mode, double width,
                                                double damping, double* series);

/* Taylor-series change f(i + shift) - f(i) of f = scale * input over
 * [start, end), summed term by term with the smoothed derivative until a
 * term's norm / n is at most 1e-9. Returns the number of terms (1 ... 50),
 * 0 when shift is 0 (output untouched), or -6, -1, -2 (window), -10, -11
 * (shift outside -20 ... 20, or NaN), -9 when 50 terms did not settle (the
 * output then holds the sum of 51 terms). input may be output. */
KESTROVA_API int32_t KESTROVA_CALL GetTaylorSum(int32_t start, int32_t end, double shift,
                                                double scale, double* input, double* output);

/* ---- Currency cluster engine ------------------------------------------ */

/* Every cluster function takes the ten pair series eurusd ... chfjpy
 * (elements 0 ... count-1) and first replaces them in place by their values
 * smoothed as GetSmoothing(count, mode, width, damping, .) would, so a
 * caller that needs its prices unchanged passes copies. Its outputs are
 * written over 0 ... count-1 only. Arguments are checked in this order:
 * count, width and damping (as GetSmoothing), then shift, channel and
 * softening where the function has them; a failing check returns before
 * anything is written. On success the result is the raw layer's product of
 * its thirty coefficients (in (0, 1] for exchange rates). A function whose
 * lower layer fails (a status, a negative product or NaN) returns that
 * result unchanged without writing its own outputs; the pair series are
 * smoothed all the same. */

/* The five raw currency indexes (USD, EUR, GBP, CHF, JPY), each the sum of
 * the weighted products of the six shape correlations of the currency's
 * four quotes, scaled to largest magnitude 1. Returns the product of the
 * thirty coefficients, or -1 ... -5, or a cluster code
 * (KESTROVA_E_CLUSTER_CORRELATION / _SCALING): the outputs of the blocks
 * before the failing one are complete, the failing block's output holds the
 * unscaled sum so far, the later ones are untouched. */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetRawClusterIndexes(
    int32_t count, int32_t mode, double width, double damping, double* eurusd, double* gbpusd,
    double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy, double* gbpchf,
    double* gbpjpy, double* chfjpy, double* usdIndex, double* eurIndex, double* gbpIndex,
    double* chfIndex, double* jpyIndex);

/* The five normalised differential indexes: the change of each raw index
 * times scale (the smoothed first derivative when shift is 0, the Taylor
 * change over shift bars otherwise), scaled to largest magnitude 1. Returns
 * the raw product, -1 ... -5, -10, -11, the raw layer's failure, or -7 when
 * the JPY output cannot be scaled (the other outputs' scalings do not
 * decide). */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNDClusterIndexes(
    int32_t count, int32_t mode, double width, double damping, double shift, double scale,
    double* eurusd, double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf,
    double* eurjpy, double* gbpchf, double* gbpjpy, double* chfjpy, double* usdIndex,
    double* eurIndex, double* gbpIndex, double* chfIndex, double* jpyIndex);

/* The differential index of the pair of `channel` (1 EURUSD, 2 GBPUSD,
 * 3 USDCHF, 4 USDJPY, 5 EURGBP, 6 EURCHF, 7 EURJPY, 8 GBPCHF, 9 GBPJPY,
 * 10 CHFJPY): the change of the base currency's raw index divided by the
 * quote currency's, scaled to largest magnitude 1, into pair; copies of the
 * two currencies' ND indexes into base and quote; the per-bar mean square of
 * all five ND indexes into energy. Returns the raw product, -1 ... -5, -10,
 * -11, -12, the ND layer's failure (outputs untouched), or -7 when pair
 * cannot be scaled (all four outputs written, pair unscaled). */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexPair(
    int32_t channel, int32_t count, int32_t mode, double width, double damping, double shift,
    double scale, double* eurusd, double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp,
    double* eurchf, double* eurjpy, double* gbpchf, double* gbpjpy, double* chfjpy, double* pair,
    double* base, double* quote, double* energy);

/* One function per pair, straight over the raw layer: the scaled smoothed
 * first derivatives of scale times the base currency's raw index (base),
 * the quote currency's (quote) and their ratio (pair). Returns the raw
 * product, -1 ... -5, the raw layer's failure (outputs untouched), or -7
 * when pair cannot be scaled (all three outputs written, pair unscaled). */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexEURUSD(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexGBPUSD(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexUSDCHF(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexUSDJPY(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexEURGBP(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexEURCHF(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexEURJPY(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexGBPCHF(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexGBPJPY(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNormDiffIndexCHFJPY(
    int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair);

/* Bounded signals of the pair of `channel` (as GetNormDiffIndexPair): each
 * of its pair, base and quote series x becomes tanh(w / (w^2 + softening))
 * with w = x * energy. Returns the raw product, -1 ... -5, -10 ... -13, or
 * the pair layer's failure unchanged (after a -7 of the pair layer the
 * outputs hold its series, not signals). */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetNDIRHTSignals(
    int32_t channel, int32_t count, int32_t mode, double width, double damping, double shift,
    double scale, double softening, double* eurusd, double* gbpusd, double* usdchf, double* usdjpy,
    double* eurgbp, double* eurchf, double* eurjpy, double* gbpchf, double* gbpjpy, double* chfjpy,
    double* pair, double* base, double* quote);

/* ---- Rolling history -------------------------------------------------- */

/* Each rolling function runs one cluster function (named after "GetRolling")
 * over every trailing window of a longer history, so that the value shown at
 * a bar never depends on a later bar. The ten pair series hold `bars` prices
 * each, oldest first, and are only read; every output holds `bars` elements.
 * For every bar b from max(first, count - 1) to bars - 1 the cluster function
 * runs on fresh copies of the count bars ending at b, with the parameters
 * given (in its own order, after bars, first and threads), and the last
 * value of each of its outputs is written at b: bit for bit what that
 * function gives on that window. Every output of a window whose call fails
 * is NaN at b. No other element is written; bars < count writes nothing.
 *
 * Returns 0 when every window succeeded, else the result of the earliest
 * failing window (a status, a negative product or NaN). A parameter the
 * cluster function refuses returns its status before anything is written.
 *
 * threads: the most threads to use, 0 (or less) for one per processor. The
 * threads are started and joined inside the call (the calling thread works
 * too), at most 32, and only as many as the work keeps busy: a run of a few
 * milliseconds stays on the calling thread. The results are the same bits
 * for any number of threads. The threads and their stacks (1 MiB reserved
 * each in a 32-bit process, 4 MiB in a 64-bit one) are all the call
 * allocates; the calling thread needs about 250 KB of stack. The outputs
 * must not overlap the pair series. */

/* GetRawClusterIndexes on every trailing window. */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetRollingRawClusterIndexes(
    int32_t bars, int32_t first, int32_t threads, int32_t count, int32_t mode, double width,
    double damping, double* eurusd, double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp,
    double* eurchf, double* eurjpy, double* gbpchf, double* gbpjpy, double* chfjpy,
    double* usdIndex, double* eurIndex, double* gbpIndex, double* chfIndex, double* jpyIndex);

/* GetNDClusterIndexes on every trailing window. */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetRollingNDClusterIndexes(
    int32_t bars, int32_t first, int32_t threads, int32_t count, int32_t mode, double width,
    double damping, double shift, double scale, double* eurusd, double* gbpusd, double* usdchf,
    double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy, double* gbpchf, double* gbpjpy,
    double* chfjpy, double* usdIndex, double* eurIndex, double* gbpIndex, double* chfIndex,
    double* jpyIndex);

/* GetNormDiffIndexPair on every trailing window. */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetRollingNormDiffIndexPair(
    int32_t bars, int32_t first, int32_t threads, int32_t channel, int32_t count, int32_t mode,
    double width, double damping, double shift, double scale, double* eurusd, double* gbpusd,
    double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy, double* gbpchf,
    double* gbpjpy, double* chfjpy, double* pair, double* base, double* quote, double* energy);

/* The per-pair family on every trailing window: GetNormDiffIndexEURUSD ...
 * GetNormDiffIndexCHFJPY, the one of `channel` (1 EURUSD ... 10 CHFJPY; -12
 * outside 1 ... 10, tested after width and damping). */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetRollingNormDiffIndexFamily(
    int32_t bars, int32_t first, int32_t threads, int32_t channel, int32_t count, int32_t mode,
    double width, double damping, double scale, double* eurusd, double* gbpusd, double* usdchf,
    double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy, double* gbpchf, double* gbpjpy,
    double* chfjpy, double* base, double* quote, double* pair);

/* GetNDIRHTSignals on every trailing window. */
KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetRollingNDIRHTSignals(
    int32_t bars, int32_t first, int32_t threads, int32_t channel, int32_t count, int32_t mode,
    double width, double damping, double shift, double scale, double softening, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* pair, double* base, double* quote);
/* END GENERATED c-prototypes */

#ifdef __cplusplus
}
#endif

#endif /* KESTROVA_H */
