// The one wrapper of every export's body: it runs in the library's own
// floating-point state (maths/fp_state.h), and the caller gets its state
// back on return, so results never depend on the host's settings. A double
// result leaves in the form the platform's return wants (abi/x87_result.h).
#pragma once

#include "abi/x87_result.h"
#include "maths/fp_state.h"

namespace kestrova {

// Flattened: the body is inlined, so that on 32-bit x86 its double result
// stays in an SSE register up to ExportResult instead of passing through
// the x87 unit on the way out of a separate function.
template <class Body>
[[gnu::flatten]] inline auto InLibraryState(Body body) {
    const maths::FloatingPointScope scope;
    return ExportResult(body());
}

}  // namespace kestrova
