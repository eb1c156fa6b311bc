// DctWeight's factor H / (H * H + damping * (w * w + 1.0)) of every
// coefficient, as its two operands, each formed exactly as DctWeight forms
// it, so that (H * spectrum) / denominator is DctWeight's own result.
#pragma once

namespace kestrova {

void SpectralWeightParts(int n, double width, double damping, double* sinc, double* denominator);

}  // namespace kestrova
