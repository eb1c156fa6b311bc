// Pair correlation over n elements of two series. product may be the same
// array as first or second; it is written only on success.
#pragma once

#include "core/storage.h"
#include "maths/double_result.h"

namespace kestrova {

// Pearson coefficient r in its one-pass form; product := (r * first) * second.
// Returns -8.0 when the variance product is 0 or NaN, and also when either
// window is constant or either variance term is not above 0: the one-pass
// terms of a constant window round to tiny or negative values that would
// otherwise come back as a meaningless coefficient.
DoubleResult GetPairCorrLinear(int n, const double* first, const double* second, double* product);

// Shape similarity s = 1 - rms(A - B) of the copies A, B of first and second
// scaled to largest magnitude 1 (in WorkShapeA, WorkShapeB);
// product := (s * A) * B. Returns -8.0 when a copy cannot be scaled.
DoubleResult GetPairCorrShape(int n, const double* first, const double* second, double* product,
                        ShapeScratch& ws);

// The similarity step of GetPairCorrShape on two windows already scaled to
// largest magnitude 1: s = 1 - sqrt(sum of (a - b)^2 / n), then
// product := (s * a) * b. Returns s.
DoubleResult ShapeSimilarityOfScaled(int n, const double* a, const double* b, double* product);

}  // namespace kestrova
