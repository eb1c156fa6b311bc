# The one list of the library's plain-named exports.
#
# Every artefact that names an export is generated from this list or checked
# against it: the Windows module-definition files, the Linux version script,
# the table the export tests walk (native and under wine), and the check that
# include/kestrova.h declares each export with exactly these types.
#
#   kestrova_export(ORDINAL RESULT NAME "TYPE name" ...)
#
# TYPE is int32, double or series (a pointer to the caller's doubles).
# Ordinals are those of the 32-bit DLL's export directory.

kestrova_export(22 int32  NormRange     "int32 start" "int32 end" "double top" "double bottom" "series series")
kestrova_export(24 double NormToTrueMax "int32 start" "int32 end" "series series")
kestrova_export(23 int32  NormToHypTan  "int32 start" "int32 end" "series series")
kestrova_export(17 double GetPairCorrLinear "int32 start" "int32 end" "series first" "series second" "series product")
kestrova_export(18 double GetPairCorrShape  "int32 start" "int32 end" "series first" "series second" "series product")
kestrova_export(3  int32  GetFirstDeriv     "int32 start" "int32 end" "double scale" "series input" "series output")
kestrova_export(20 int32  GetSmoothing      "int32 count" "int32 mode" "double width" "double damping" "series series")
kestrova_export(21 int32  GetTaylorSum      "int32 start" "int32 end" "double shift" "double scale" "series input" "series output")

# The cluster engine. Every export takes the ten pair series in pair order.
set(_cluster_pairs "series eurusd" "series gbpusd" "series usdchf" "series usdjpy" "series eurgbp"
                   "series eurchf" "series eurjpy" "series gbpchf" "series gbpjpy" "series chfjpy")
set(_cluster_smoothing "int32 count" "int32 mode" "double width" "double damping")
set(_cluster_currencies "series usdIndex" "series eurIndex" "series gbpIndex" "series chfIndex"
                        "series jpyIndex")
set(_cluster_per_pair ${_cluster_smoothing} "double scale" ${_cluster_pairs}
                      "series base" "series quote" "series pair")

kestrova_export(19 double GetRawClusterIndexes ${_cluster_smoothing} ${_cluster_pairs} ${_cluster_currencies})
kestrova_export(4  double GetNDClusterIndexes ${_cluster_smoothing} "double shift" "double scale"
                ${_cluster_pairs} ${_cluster_currencies})
kestrova_export(14 double GetNormDiffIndexPair "int32 channel" ${_cluster_smoothing} "double shift" "double scale"
                ${_cluster_pairs} "series pair" "series base" "series quote" "series energy")
kestrova_export(10 double GetNormDiffIndexEURUSD ${_cluster_per_pair})
kestrova_export(13 double GetNormDiffIndexGBPUSD ${_cluster_per_pair})
kestrova_export(15 double GetNormDiffIndexUSDCHF ${_cluster_per_pair})
kestrova_export(16 double GetNormDiffIndexUSDJPY ${_cluster_per_pair})
kestrova_export(8  double GetNormDiffIndexEURGBP ${_cluster_per_pair})
kestrova_export(7  double GetNormDiffIndexEURCHF ${_cluster_per_pair})
kestrova_export(9  double GetNormDiffIndexEURJPY ${_cluster_per_pair})
kestrova_export(11 double GetNormDiffIndexGBPCHF ${_cluster_per_pair})
kestrova_export(12 double GetNormDiffIndexGBPJPY ${_cluster_per_pair})
kestrova_export(6  double GetNormDiffIndexCHFJPY ${_cluster_per_pair})
kestrova_export(5  double GetNDIRHTSignals "int32 channel" ${_cluster_smoothing} "double shift" "double scale"
                "double softening" ${_cluster_pairs} "series pair" "series base" "series quote")
unset(_cluster_pairs)
unset(_cluster_smoothing)
unset(_cluster_currencies)
unset(_cluster_per_pair)
