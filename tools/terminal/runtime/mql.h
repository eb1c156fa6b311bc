// Everything a translated MQL program sees: the types, constants and
// built-ins of MQL_VERSION, and MQL's NULL.
#pragma once

#include "mql_builtins.h"
#include "mql_constants.h"
#include "mql_imports.h"
#include "mql_program.h"
#include "mql_types.h"

#undef NULL
#define NULL ::mql::kNull
