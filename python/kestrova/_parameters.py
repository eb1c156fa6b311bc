"""The parameter table of the library's exports, as data: what each
parameter is, how long an array must be, the defaults, the front ends'
bounds and the library's checks in their order. Generated; see
src/abi/parameters.cmake."""

# BEGIN GENERATED python-parameters: from src/abi/parameters.cmake by tools/generate; do not edit.
# Every parameter by (type, name): role, where an array's length comes
# from (the first of these its export takes), default, the kit's default,
# the front ends' bound (None, "finite" or (min, max), inclusive) and help.
PARAMETERS = {
    ("int32", "start"): {
        "role": "bar", "length": (), "default": None, "kit_default": None,
        "front": None, "help": "First element of the window"},
    ("int32", "end"): {
        "role": "bar", "length": (), "default": None, "kit_default": None,
        "front": None, "help": "One past the last element of the window"},
    ("series", "series"): {
        "role": "inout", "length": ("end", "count"), "default": None, "kit_default": None,
        "front": None, "help": "The series, rewritten in place"},
    ("series", "first"): {
        "role": "input", "length": ("end",), "default": None, "kit_default": None,
        "front": None, "help": "The first series"},
    ("series", "second"): {
        "role": "input", "length": ("end",), "default": None, "kit_default": None,
        "front": None, "help": "The second series"},
    ("series", "product"): {
        "role": "output", "length": ("end",), "default": None, "kit_default": None,
        "front": None, "help": "The weighted product of the two series"},
    ("series", "input"): {
        "role": "input", "length": ("end",), "default": None, "kit_default": None,
        "front": None, "help": "The series to differentiate"},
    ("series", "output"): {
        "role": "output", "length": ("end",), "default": None, "kit_default": None,
        "front": None, "help": "The result"},
    ("double", "top"): {
        "role": "scalar", "length": (), "default": None, "kit_default": None,
        "front": "finite", "help": "Value the window's maximum is mapped to"},
    ("double", "bottom"): {
        "role": "scalar", "length": (), "default": None, "kit_default": None,
        "front": "finite", "help": "Value the window's minimum is mapped to"},
    ("int32", "channel"): {
        "role": "scalar", "length": (), "default": 1, "kit_default": 0,
        "front": None, "help": "The pair: 1 EURUSD, 2 GBPUSD, ..., 10 CHFJPY"},
    ("int32", "count"): {
        "role": "count", "length": (), "default": 100, "kit_default": 100,
        "front": None, "help": "Bars per window, 10 ... 750: each value is computed from this many bars"},
    ("int32", "mode"): {
        "role": "scalar", "length": (), "default": 1, "kit_default": 1,
        "front": None, "help": "Smoothing of the pair prices: 0 (or less) five-point smoothing only, 1 (or more) spectral smoothing (width, damping) then five-point"},
    ("double", "width"): {
        "role": "scalar", "length": (), "default": 0.0, "kit_default": 0.0,
        "front": "finite", "help": "Sinc blur width of the spectral smoothing, >= 0 (0: plain low-pass)"},
    ("double", "damping"): {
        "role": "scalar", "length": (), "default": 1.0, "kit_default": 1.0,
        "front": "finite", "help": "Damping of the spectral smoothing, >= 0 and > 0 when width is not 0; larger is smoother"},
    ("double", "shift"): {
        "role": "scalar", "length": (), "default": 0.0, "kit_default": 0.0,
        "front": "finite", "help": "Taylor step in bars, -20 ... 20: 0 takes the smoothed first derivative, any other value the Taylor-series change over that many bars"},
    ("double", "scale"): {
        "role": "scalar", "length": (), "default": 1.0, "kit_default": 1.0,
        "front": "finite", "help": "Factor applied to each series before it is differentiated"},
    ("double", "softening"): {
        "role": "scalar", "length": (), "default": 0.1, "kit_default": 0.1,
        "front": "finite", "help": "Constant e of the map v / (v^2 + e) before tanh, >= 1e-9: the map is largest at |v| = sqrt(e); small values saturate the signals at +-1"},
    ("series", "eurusd"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "EURUSD prices, oldest first"},
    ("series", "gbpusd"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "GBPUSD prices, oldest first"},
    ("series", "usdchf"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "USDCHF prices, oldest first"},
    ("series", "usdjpy"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "USDJPY prices, oldest first"},
    ("series", "eurgbp"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "EURGBP prices, oldest first"},
    ("series", "eurchf"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "EURCHF prices, oldest first"},
    ("series", "eurjpy"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "EURJPY prices, oldest first"},
    ("series", "gbpchf"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "GBPCHF prices, oldest first"},
    ("series", "gbpjpy"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "GBPJPY prices, oldest first"},
    ("series", "chfjpy"): {
        "role": "pairs", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "CHFJPY prices, oldest first"},
    ("series", "usdIndex"): {
        "role": "output", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "The USD index"},
    ("series", "eurIndex"): {
        "role": "output", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "The EUR index"},
    ("series", "gbpIndex"): {
        "role": "output", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "The GBP index"},
    ("series", "chfIndex"): {
        "role": "output", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "The CHF index"},
    ("series", "jpyIndex"): {
        "role": "output", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "The JPY index"},
    ("series", "pair"): {
        "role": "output", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "The pair's differential index or signal"},
    ("series", "base"): {
        "role": "output", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "The base currency's series"},
    ("series", "quote"): {
        "role": "output", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "The quote currency's series"},
    ("series", "energy"): {
        "role": "output", "length": ("bars", "count"), "default": None, "kit_default": None,
        "front": None, "help": "Mean square of the five ND indexes"},
    ("int32", "bars"): {
        "role": "count", "length": (), "default": None, "kit_default": None,
        "front": None, "help": "Bars of the history, oldest first"},
    ("int32", "first"): {
        "role": "bar", "length": (), "default": 0, "kit_default": 0,
        "front": None, "help": "First bar to compute"},
    ("int32", "threads"): {
        "role": "scalar", "length": (), "default": 0, "kit_default": 0,
        "front": (1, 1024), "help": "Most threads to use; 0 (or less) for one per processor"},
}

# Named values of integer parameters: (parameter, value, key, label, front
# only: never passed to the library).
NAMED_VALUES = (
    ("channel", 0, "ChartPair", "The chart's pair", True),
    ("mode", 0, "FivePoint", "Five-point smoothing only", False),
    ("mode", 1, "Spectral", "Spectral filter, then five-point smoothing", False),
)

# The library's checks in the order it applies them: (parameter, test,
# bound, other parameter or None, status). above: refused when value >
# bound; below: refused unless value >= bound; zero_while_nonzero: refused
# when value is 0 or NaN while the other is neither.
RULES = (
    ("count", "above", 750, None, -1),
    ("count", "below", 10, None, -2),
    ("damping", "zero_while_nonzero", 0.0, "width", -3),
    ("width", "below", 0.0, None, -4),
    ("damping", "below", 0.0, None, -5),
    ("shift", "above", 20.0, None, -10),
    ("shift", "below", -20.0, None, -11),
    ("channel", "below", 1, None, -12),
    ("channel", "above", 10, None, -12),
    ("softening", "below", 1e-09, None, -13),
)

# The elements every array of an export must hold, by the parameter giving it.
LENGTHS = {
    "NormRange": {"series": "end"},
    "NormToTrueMax": {"series": "end"},
    "NormToHypTan": {"series": "end"},
    "GetPairCorrLinear": {"first": "end", "second": "end", "product": "end"},
    "GetPairCorrShape": {"first": "end", "second": "end", "product": "end"},
    "GetFirstDeriv": {"input": "end", "output": "end"},
    "GetSmoothing": {"series": "count"},
    "GetTaylorSum": {"input": "end", "output": "end"},
    "GetRawClusterIndexes": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "usdIndex": "count", "eurIndex": "count", "gbpIndex": "count", "chfIndex": "count", "jpyIndex": "count"},
    "GetNDClusterIndexes": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "usdIndex": "count", "eurIndex": "count", "gbpIndex": "count", "chfIndex": "count", "jpyIndex": "count"},
    "GetNormDiffIndexPair": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "pair": "count", "base": "count", "quote": "count", "energy": "count"},
    "GetNormDiffIndexEURUSD": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNormDiffIndexGBPUSD": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNormDiffIndexUSDCHF": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNormDiffIndexUSDJPY": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNormDiffIndexEURGBP": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNormDiffIndexEURCHF": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNormDiffIndexEURJPY": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNormDiffIndexGBPCHF": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNormDiffIndexGBPJPY": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNormDiffIndexCHFJPY": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "base": "count", "quote": "count", "pair": "count"},
    "GetNDIRHTSignals": {"eurusd": "count", "gbpusd": "count", "usdchf": "count", "usdjpy": "count", "eurgbp": "count", "eurchf": "count", "eurjpy": "count", "gbpchf": "count", "gbpjpy": "count", "chfjpy": "count", "pair": "count", "base": "count", "quote": "count"},
    "GetRollingRawClusterIndexes": {"eurusd": "bars", "gbpusd": "bars", "usdchf": "bars", "usdjpy": "bars", "eurgbp": "bars", "eurchf": "bars", "eurjpy": "bars", "gbpchf": "bars", "gbpjpy": "bars", "chfjpy": "bars", "usdIndex": "bars", "eurIndex": "bars", "gbpIndex": "bars", "chfIndex": "bars", "jpyIndex": "bars"},
    "GetRollingNDClusterIndexes": {"eurusd": "bars", "gbpusd": "bars", "usdchf": "bars", "usdjpy": "bars", "eurgbp": "bars", "eurchf": "bars", "eurjpy": "bars", "gbpchf": "bars", "gbpjpy": "bars", "chfjpy": "bars", "usdIndex": "bars", "eurIndex": "bars", "gbpIndex": "bars", "chfIndex": "bars", "jpyIndex": "bars"},
    "GetRollingNormDiffIndexPair": {"eurusd": "bars", "gbpusd": "bars", "usdchf": "bars", "usdjpy": "bars", "eurgbp": "bars", "eurchf": "bars", "eurjpy": "bars", "gbpchf": "bars", "gbpjpy": "bars", "chfjpy": "bars", "pair": "bars", "base": "bars", "quote": "bars", "energy": "bars"},
    "GetRollingNormDiffIndexFamily": {"eurusd": "bars", "gbpusd": "bars", "usdchf": "bars", "usdjpy": "bars", "eurgbp": "bars", "eurchf": "bars", "eurjpy": "bars", "gbpchf": "bars", "gbpjpy": "bars", "chfjpy": "bars", "base": "bars", "quote": "bars", "pair": "bars"},
    "GetRollingNDIRHTSignals": {"eurusd": "bars", "gbpusd": "bars", "usdchf": "bars", "usdjpy": "bars", "eurgbp": "bars", "eurchf": "bars", "eurjpy": "bars", "gbpchf": "bars", "gbpjpy": "bars", "chfjpy": "bars", "pair": "bars", "base": "bars", "quote": "bars"},
}

# A cluster function's (or its rolling form's) result is a failure when it is
# NaN or below the function's bound.
FAILURE_BELOW = {
    "GetRawClusterIndexes": -1.0,
    "GetNDClusterIndexes": 0.0,
    "GetNormDiffIndexPair": 0.0,
    "GetNormDiffIndexEURUSD": 0.0,
    "GetNormDiffIndexGBPUSD": 0.0,
    "GetNormDiffIndexUSDCHF": 0.0,
    "GetNormDiffIndexUSDJPY": 0.0,
    "GetNormDiffIndexEURGBP": 0.0,
    "GetNormDiffIndexEURCHF": 0.0,
    "GetNormDiffIndexEURJPY": 0.0,
    "GetNormDiffIndexGBPCHF": 0.0,
    "GetNormDiffIndexGBPJPY": 0.0,
    "GetNormDiffIndexCHFJPY": 0.0,
    "GetNDIRHTSignals": 0.0,
    "GetRollingRawClusterIndexes": -1.0,
    "GetRollingNDClusterIndexes": 0.0,
    "GetRollingNormDiffIndexPair": 0.0,
    "GetRollingNormDiffIndexFamily": 0.0,
    "GetRollingNDIRHTSignals": 0.0,
}
# END GENERATED python-parameters
