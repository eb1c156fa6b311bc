# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=Function -DNAMESPACE=ns -P EmbedFile.cmake
#
# Writes a C++ source that defines `std::string_view ns::Function()`
# returning the bytes of INPUT, as an array in the source itself: the
# portable form of embedding a file, for any compiler and object format.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${source} by cmake/EmbedFile.cmake: do not edit.\n"
  "#include <string_view>\n\n"
  "namespace {\n"
  "const unsigned char kBytes[${size} + 1] = {\n${bytes}0};\n"
  "}  // namespace\n\n"
  "namespace ${NAMESPACE} {\n"
  "std::string_view ${NAME}() { return {reinterpret_cast<const char*>(kBytes), ${size}}; }\n"
  "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
