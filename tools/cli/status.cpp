/*
 * Tells status codes from ordinary results and puts a failing result into words.
 */
#include "status.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "abi/statuses.h"

namespace kestrova_cli {

bool IsStatusCode(double result) {
    // The negated test also rejects NaN, and the lower bound keeps the cast to int defined.
    if (!(result < 0.0) || result != std::floor(result) || result < std::numeric_limits<int>::min()) return false;
    return !kestrova::StatusMeaning(static_cast<int>(result)).empty();
}

std::string DescribeResult(double result) {
    // Must come first: NaN fails every comparison below and would end up as a plain result.
    if (std::isnan(result)) return fmt::format("result NaN: {}", kestrova::kNotANumberMeaning);
    if (IsStatusCode(result)) {
        const int code = static_cast<int>(result);
        return fmt::format("status {}: {}", code, kestrova::StatusMeaning(code));
    }
    if (result < 0.0) return fmt::format("result {}: {}", result, kestrova::kNegativeProductMeaning);
    return fmt::format("result {}", result);
}

}  // namespace kestrova_cli
