# The one table of the exports' parameters, beside the export list
# (src/abi/exports.cmake): what every parameter is, how long an array must
# be, its default, its help, the library's checks in the order the exports
# apply them, and the bounds only the front ends (the tool, Python) apply.
# cmake/KestrovaExports.cmake reads it after the export list, refuses an
# export parameter without a row, and writes it into
# kestrova_parameter_table.h; tools/generate writes from that the kit's
# defaults block and the Python data module.
#
#   kestrova_parameter(TYPE NAME ROLE role [LENGTH name...] [DEFAULT value]
#                      [KIT_DEFAULT value] [FRONT finite | FRONT min max]
#                      [HELP text])
#       TYPE and NAME as the export list writes them; a parameter is one row
#       by its type and name (an int32 and a series may share a name).
#       ROLE: pairs (one of the ten pair series), input (a series only
#       read), output (a series only written), inout (read, then rewritten
#       in place), count (a number of bars), bar (a bar index), scalar.
#       LENGTH (arrays): the elements the array must hold, as the first of
#       the named parameters the export takes.
#       DEFAULT: the value the tool, Python and the kit start from;
#       KIT_DEFAULT where the terminal kit's differs.
#       FRONT: what the tool and Python refuse before calling although the
#       library does not check it: a value that is not finite, or one
#       outside min ... max (inclusive). Integer parameters must be whole
#       numbers in every front end.
#   kestrova_value(NAME VALUE KEY LABEL [FRONT_ONLY])
#       a named value of the int32 parameter NAME, KEY its name in code
#       (the kit's KestrovaKEY), LABEL its text in a choice; FRONT_ONLY for
#       one that only a front end takes, never passed to the library (the
#       kit's "the chart's pair").
#   kestrova_rule(NAME TEST BOUND [WHILE OTHER] STATUS status)
#       one check of the library, in check order. TEST: ABOVE (refused when
#       NAME > BOUND), BELOW (refused unless NAME >= BOUND, so NaN is
#       refused), ZERO_WHILE_NONZERO (refused when NAME is 0 or NaN while
#       OTHER is neither; BOUND is unused, write 0). STATUS names
#       KESTROVA_E_<status>. An export applies the rules whose parameters it
#       takes (the per-pair family takes its channel from its name).
#   kestrova_failure(NAME BELOW bound [EXPORTS name...] DOC text)
#       when a cluster export's result means that it wrote no outputs: NaN,
#       or a result below `bound`. The rule without EXPORTS holds for every
#       cluster export (a LAYER of the export list) that no other names.
#       NAME names it in the kit (KestrovaNAMEFailed); DOC says why.
# Write HELP as a bracket argument, [[...]], on one line.

# Windows of the series functions.
kestrova_parameter(int32 start ROLE bar HELP [[First element of the window]])
kestrova_parameter(int32 end ROLE bar HELP [[One past the last element of the window]])

# Series of the series functions.
kestrova_parameter(series series ROLE inout LENGTH end count HELP [[The series, rewritten in place]])
kestrova_parameter(series first ROLE input LENGTH end HELP [[The first series]])
kestrova_parameter(series second ROLE input LENGTH end HELP [[The second series]])
kestrova_parameter(series product ROLE output LENGTH end HELP [[The weighted product of the two series]])
kestrova_parameter(series input ROLE input LENGTH end HELP [[The series to differentiate]])
kestrova_parameter(series output ROLE output LENGTH end HELP [[The result]])
kestrova_parameter(double top ROLE scalar FRONT finite HELP [[Value the window's maximum is mapped to]])
kestrova_parameter(double bottom ROLE scalar FRONT finite HELP [[Value the window's minimum is mapped to]])

# The cluster layers' parameters.
kestrova_parameter(int32 channel ROLE scalar DEFAULT 1 KIT_DEFAULT 0
  HELP [[The pair: 1 EURUSD, 2 GBPUSD, ..., 10 CHFJPY]])
kestrova_value(channel 0 ChartPair [[The chart's pair]] FRONT_ONLY)
kestrova_parameter(int32 count ROLE count DEFAULT 100
  HELP [[Bars per window, 10 ... 750: each value is computed from this many bars]])
kestrova_parameter(int32 mode ROLE scalar DEFAULT 1
  HELP [[Smoothing of the pair prices: 0 (or less) five-point smoothing only, 1 (or more) spectral smoothing (width, damping) then five-point]])
kestrova_value(mode 0 FivePoint [[Five-point smoothing only]])
kestrova_value(mode 1 Spectral [[Spectral filter, then five-point smoothing]])
kestrova_parameter(double width ROLE scalar DEFAULT 0.0 FRONT finite
  HELP [[Sinc blur width of the spectral smoothing, >= 0 (0: plain low-pass)]])
kestrova_parameter(double damping ROLE scalar DEFAULT 1.0 FRONT finite
  HELP [[Damping of the spectral smoothing, >= 0 and > 0 when width is not 0; larger is smoother]])
kestrova_parameter(double shift ROLE scalar DEFAULT 0.0 FRONT finite
  HELP [[Taylor step in bars, -20 ... 20: 0 takes the smoothed first derivative, any other value the Taylor-series change over that many bars]])
kestrova_parameter(double scale ROLE scalar DEFAULT 1.0 FRONT finite
  HELP [[Factor applied to each series before it is differentiated]])
kestrova_parameter(double softening ROLE scalar DEFAULT 0.1 FRONT finite
  HELP [[Constant e of the map v / (v^2 + e) before tanh, >= 1e-9: the map is largest at |v| = sqrt(e); small values saturate the signals at +-1]])

# The ten pair series: smoothed in place by a cluster function (count
# elements), only read by a rolling one (bars elements).
foreach(_pair eurusd gbpusd usdchf usdjpy eurgbp eurchf eurjpy gbpchf gbpjpy chfjpy)
  string(TOUPPER ${_pair} _upper)
  kestrova_parameter(series ${_pair} ROLE pairs LENGTH bars count HELP "${_upper} prices, oldest first")
endforeach()
unset(_pair)
unset(_upper)

# The cluster layers' outputs.
foreach(_currency usd eur gbp chf jpy)
  string(TOUPPER ${_currency} _upper)
  kestrova_parameter(series ${_currency}Index ROLE output LENGTH bars count HELP "The ${_upper} index")
endforeach()
unset(_currency)
unset(_upper)
kestrova_parameter(series pair ROLE output LENGTH bars count HELP [[The pair's differential index or signal]])
kestrova_parameter(series base ROLE output LENGTH bars count HELP [[The base currency's series]])
kestrova_parameter(series quote ROLE output LENGTH bars count HELP [[The quote currency's series]])
kestrova_parameter(series energy ROLE output LENGTH bars count HELP [[Mean square of the five ND indexes]])

# The rolling history's own parameters.
kestrova_parameter(int32 bars ROLE count HELP [[Bars of the history, oldest first]])
kestrova_parameter(int32 first ROLE bar DEFAULT 0 HELP [[First bar to compute]])
kestrova_parameter(int32 threads ROLE scalar DEFAULT 0 FRONT 1 1024
  HELP [[Most threads to use; 0 (or less) for one per processor]])

# The library's checks, in the order every export applies them.
kestrova_rule(count ABOVE KESTROVA_MAX_BARS STATUS TOO_LONG)
kestrova_rule(count BELOW KESTROVA_MIN_BARS STATUS TOO_SHORT)
kestrova_rule(damping ZERO_WHILE_NONZERO 0 WHILE width STATUS DAMPING_ZERO)
kestrova_rule(width BELOW 0 STATUS WIDTH_NEGATIVE)
kestrova_rule(damping BELOW 0 STATUS DAMPING_NEGATIVE)
kestrova_rule(shift ABOVE 20 STATUS SHIFT_TOO_HIGH)
kestrova_rule(shift BELOW -20 STATUS SHIFT_TOO_LOW)
kestrova_rule(channel BELOW 1 STATUS CHANNEL)
kestrova_rule(channel ABOVE KESTROVA_PAIR_COUNT STATUS CHANNEL)
kestrova_rule(softening BELOW 1e-9 STATUS SOFTENING)

# When a cluster function's outputs were not written. The raw layer's
# products of coefficients lie in [-1, 1], so only a cluster code lies below
# -1; every layer above it passes a negative product (or any failure of the
# layer below) up without writing its outputs. A rolling export returns the
# result of its earliest failing window, so its rule is its layer's.
kestrova_failure(RawCluster BELOW -1 EXPORTS GetRawClusterIndexes GetRollingRawClusterIndexes
  DOC [[the raw layer's products of coefficients lie in [-1, 1], so a valid negative product is no failure]])
kestrova_failure(Cluster BELOW 0
  DOC [[a status, or a negative product that the layers above the raw one pass up in place of their own work]])
