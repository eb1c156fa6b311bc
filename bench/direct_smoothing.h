// GetSmoothing as the direct transforms evaluate it, one cosine per term and
// no table: the reference the fast path is measured against. Same
// arguments and result as kestrova::GetSmoothing.
#pragma once

#include <cstdint>

#include "core/storage.h"

namespace kestrova_bench {

std::int32_t DirectGetSmoothing(int count, int mode, double width, double damping, double* series,
                                kestrova::WorkingStorage& ws);

}  // namespace kestrova_bench
