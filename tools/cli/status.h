// The library's status codes and what they mean (src/abi/statuses.h), for
// messages to the user.
#pragma once

#include <string>

namespace kestrova_cli {

// Whether `result` is one of the library's status codes (-1 ... -13 or a
// cluster code of the raw layer).
bool IsStatusCode(double result);

// "status -3: damping is 0 (or NaN) while width is not 0" for a status code; for any
// other failing result (a negative coefficient product, NaN) what it means.
std::string DescribeResult(double result);

}  // namespace kestrova_cli
