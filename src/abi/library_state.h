// The one wrapper of every export's body: it runs in the library's own
// floating-point state (maths/fp_state.h), and the caller gets its state
// back on return, so results never depend on the host's settings.
#pragma once

#include "maths/fp_state.h"

namespace kestrova {

template <class Body>
inline auto InLibraryState(Body body) {
    const maths::FloatingPointScope scope;
    return body();
}

}  // namespace kestrova
