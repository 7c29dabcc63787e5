# Writes the bytes of INPUT as a C++ source file OUTPUT that defines
# orvex::FUNCTION() (declared in inventory/BuiltInLayout.h; by default
# BuiltInInventoryLayout), so a shipped data file is part of the program:
# cmake -DINPUT=... -DOUTPUT=... [-DFUNCTION=...] -P EmbedLayout.cmake
if(NOT FUNCTION)
  set(FUNCTION BuiltInInventoryLayout)
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# Sixteen bytes per line keep the generated file readable in a diff tool.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.\n"
"#include \"inventory/BuiltInLayout.h\"\n\n"
"namespace orvex {\n\n"
"namespace {\n"
"constexpr char kLayout[] = {\n    ${bytes}'\\0'};\n"
"} // namespace\n\n"
"std::string_view ${FUNCTION}() { return {kLayout, ${size}}; }\n\n"
"} // namespace orvex\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
