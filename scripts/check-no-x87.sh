#!/usr/bin/env bash
# Disassembles the 32-bit Kestrova.dll and fails on any x87 instruction
# outside what is allowed below:
#   scripts/check-no-x87.sh OBJDUMP Kestrova.dll
# (OBJDUMP: mingw-w64's i686-w64-mingw32-objdump). The library computes in
# SSE2 alone; an x87 instruction would set the caller's x87 status flags,
# trap where the host unmasked an exception, or quiet a signalling NaN.
#
# Allowed:
#   - the exports' return sequence: fldt of the result's 80-bit form from
#     the stack, followed by nothing but the epilogue up to ret (no call,
#     jump or other x87 instruction). The Windows convention returns a
#     double in ST(0); fld of an 80-bit operand raises no exception and
#     keeps every bit (abi/x87_result.h).
#   - the runtime's printf (mingw-w64's __mingw_pformat, its __pformat_*
#     helpers and the gdtoa conversions ___gdtoa, ___d2b_D2A, ___b2d_D2A),
#     which formats long doubles on the x87 unit; the library's own code
#     formats nothing.
#   - the runtime's _fpreset (fninit), called only where a thread the
#     runtime starts itself begins (winpthreads' thread start, and the TLS
#     callback's thread-attach branch, which the runtime's TLS callbacks
#     never take): the library starts its threads with _beginthreadex.
#   - .gcc_except_table: the exception tables, data that the linker places
#     in the code section and objdump decodes as instructions.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 OBJDUMP DLL" >&2
  exit 2
fi
objdump=$1 dll=$2

"$objdump" -d --no-show-raw-insn "$dll" | awk -v dll="$dll" '
  function allowed_symbol(s) {
    return s ~ /^(___mingw_pformat|___pformat_[a-z_]+(\.isra\.[0-9]+)?|___gdtoa|___d2b_D2A|___b2d_D2A|__fpreset|\.gcc_except_table)$/
  }
  function fail(what) {
    printf "%s: %s in %s at %s: %s\n", dll, what, symbol, address, instruction
    failures++
  }
  /^[0-9a-f]+ <.*>:$/ { symbol = substr($2, 2, length($2) - 3); returning = 0; next }
  /^ *[0-9a-f]+:\t/ {
    split($0, field, "\t")
    address = field[1]; sub(/:$/, "", address)
    instruction = field[2]
    split(instruction, word, " ")
    mnemonic = word[1]
    x87 = mnemonic ~ /^f/ || mnemonic == "wait"
    if (returning) {
      if (mnemonic ~ /^ret/) { returning = 0; next }
      if (x87 || mnemonic ~ /^(call|j)/) fail("an instruction between the result load and ret")
      next
    }
    if (!x87 || allowed_symbol(symbol)) next
    if (mnemonic == "fldt" && instruction ~ /\(%(esp|ebp)\)$/) { returning = 1; loads++; next }
    fail("x87 instruction")
  }
  END {
    if (failures) { printf "%d x87 instructions outside the allowed places\n", failures; exit 1 }
    printf "%s: no x87 instruction outside the runtime'"'"'s printf; %d result loads (fldt) in return sequences\n", dll, loads
  }'
