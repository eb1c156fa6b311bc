/* A program of someone else's project: it knows only the installed
 * kestrova.h and library, calls a few functions and checks what it gets
 * from properties that hold whatever the build. Exit status 0 when every
 * check passes; each failure is printed. */
#include <kestrova.h>

#include <math.h>
#include <stdio.h>

#define BARS 64

static int failures = 0;

static void Check(int ok, const char* what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

static double LargestMagnitude(const double* s, int n) {
    double m = 0.0;
    for (int i = 0; i < n; ++i) m = fmax(m, fabs(s[i]));
    return m;
}

/* Maximum and minimum land exactly on top and bottom; a refused window
 * leaves the series alone. */
static void CheckNormRange(void) {
    double s[12] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
    Check(NormRange(0, 12, 1.0, -1.0, s) == 0, "NormRange returns 0");
    Check(s[5] == 1.0 && s[1] == -1.0 && s[3] == -1.0, "NormRange maps the extremes onto top and bottom");
    double t[12] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
    Check(NormRange(0, 5, 1.0, -1.0, t) == KESTROVA_E_TOO_SHORT, "NormRange refuses a window of 5");
    Check(NormRange(8, 2, 1.0, -1.0, t) == KESTROVA_E_WINDOW_REVERSED, "NormRange refuses a reversed window");
    Check(t[0] == 3 && t[5] == 9, "a refused NormRange leaves the series alone");
}

/* A series against an affine copy of itself and against its mirror. */
static void CheckCorrelation(void) {
    double a[BARS], b[BARS], product[BARS];
    for (int i = 0; i < BARS; ++i) {
        a[i] = sin(0.3 * i) + 0.01 * i;
        b[i] = 3.0 * a[i] + 2.0;
    }
    Check(fabs(GetPairCorrLinear(0, BARS, a, b, product) - 1.0) < 1e-12, "GetPairCorrLinear of an affine copy is 1");
    for (int i = 0; i < BARS; ++i) b[i] = -a[i];
    Check(fabs(GetPairCorrLinear(0, BARS, a, b, product) + 1.0) < 1e-12, "GetPairCorrLinear of the mirror is -1");
}

/* The five-point formulas are exact on a straight line, both ends included:
 * the smoothed derivative of 2 * (0.5 i) is 1 everywhere. */
static void CheckDerivative(void) {
    double ramp[BARS], out[BARS];
    for (int i = 0; i < BARS; ++i) ramp[i] = 0.5 * i;
    Check(GetFirstDeriv(0, BARS, 2.0, ramp, out) == BARS, "GetFirstDeriv returns the window length");
    int exact = 1;
    for (int i = 0; i < BARS; ++i) exact = exact && fabs(out[i] - 1.0) < 1e-12;
    Check(exact, "GetFirstDeriv of a straight line is its slope");
    Check(GetSmoothing(KESTROVA_MAX_BARS + 1, 0, 0.0, 0.0, ramp) == KESTROVA_E_TOO_LONG, "GetSmoothing refuses 751 bars");
    Check(GetSmoothing(BARS, 1, -1.0, 0.5, ramp) == KESTROVA_E_WIDTH_NEGATIVE, "GetSmoothing refuses a negative width");
}

/* The cluster engine through its widest signature (nineteen arguments):
 * prices of one currency world, from four USD rates per bar. */
static void CheckCluster(void) {
    double pairs[10][BARS], index[5][BARS];
    for (int i = 0; i < BARS; ++i) {
        const double e = 0.9 + 0.05 * sin(0.11 * i), g = 0.75 + 0.03 * cos(0.07 * i);
        const double c = 0.95 + 0.04 * sin(0.05 * i + 1.0), j = 110.0 + 5.0 * cos(0.13 * i);
        const double price[10] = {1 / e, 1 / g, c, j, g / e, c / e, j / e, c / g, j / g, j / c};
        for (int p = 0; p < 10; ++p) pairs[p][i] = price[p];
    }
    const double product = GetRawClusterIndexes(
        BARS, 1, 0.5, 0.02, pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5], pairs[6],
        pairs[7], pairs[8], pairs[9], index[0], index[1], index[2], index[3], index[4]);
    Check(product > 0.0 && product <= 1.0, "GetRawClusterIndexes returns a coefficient product in (0, 1]");
    for (int k = 0; k < 5; ++k) Check(LargestMagnitude(index[k], BARS) == 1.0, "each raw index is scaled to 1");

    double nd[5][BARS];
    const double refused = GetNDClusterIndexes(
        BARS, 0, 0.0, 0.0, 21.0, 1.0, pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5],
        pairs[6], pairs[7], pairs[8], pairs[9], nd[0], nd[1], nd[2], nd[3], nd[4]);
    Check(refused == KESTROVA_E_SHIFT_TOO_HIGH, "GetNDClusterIndexes refuses a shift of 21");
}

int main(void) {
    CheckNormRange();
    CheckCorrelation();
    CheckDerivative();
    CheckCluster();
    if (failures == 0) printf("all checks passed\n");
    return failures == 0 ? 0 : 1;
}
