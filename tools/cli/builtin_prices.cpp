#include "builtin_prices.h"

// The assembler copies the file into read-only data at build time; the build
// passes its path as KESTROVA_BUILTIN_PRICES and rebuilds this file when the
// CSV changes.
__asm__(".section .rodata\n"
        ".balign 16\n"
        "kestrova_builtin_prices_begin:\n"
        ".incbin \"" KESTROVA_BUILTIN_PRICES "\"\n"
        "kestrova_builtin_prices_end:\n"
        ".previous\n");

extern "C" const char kestrova_builtin_prices_begin[];
extern "C" const char kestrova_builtin_prices_end[];

namespace kestrova_cli {

std::string_view BuiltinPrices() {
    return {kestrova_builtin_prices_begin,
            static_cast<std::size_t>(kestrova_builtin_prices_end - kestrova_builtin_prices_begin)};
}

}  // namespace kestrova_cli
