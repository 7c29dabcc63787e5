# Writes the bytes of INPUT as a C++ source file OUTPUT that defines
# orvex::BuiltInInventoryLayout(), so the shipped inventory layout is part of
# the program: cmake -DINPUT=... -DOUTPUT=... -P EmbedLayout.cmake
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
"std::string_view BuiltInInventoryLayout() { return {kLayout, ${size}}; }\n\n"
"} // namespace orvex\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
