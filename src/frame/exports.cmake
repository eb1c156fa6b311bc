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
