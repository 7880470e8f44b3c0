# bg_generate_rtl_tables(OUTPUT_VAR): the right-to-left shaper's tables, generated at build
# time from Debian's Unicode data (package unicode-data) into
# <binary dir>/generated/backends/web/RtlTables.inc; the include folder is
# <binary dir>/generated.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(BG_UNICODE_DATA_DIR /usr/share/unicode CACHE PATH "The Unicode Character Database")
function(bg_generate_rtl_tables out)
  set(tables ${CMAKE_CURRENT_BINARY_DIR}/generated/backends/web/RtlTables.inc)
  set(tool ${PROJECT_SOURCE_DIR}/src/backends/web/tools/make_rtl_tables.py)
  add_custom_command(OUTPUT ${tables}
    COMMAND Python3::Interpreter ${tool} ${BG_UNICODE_DATA_DIR} ${tables}
    DEPENDS ${tool} ${BG_UNICODE_DATA_DIR}/UnicodeData.txt ${BG_UNICODE_DATA_DIR}/ArabicShaping.txt
      ${BG_UNICODE_DATA_DIR}/BidiMirroring.txt ${BG_UNICODE_DATA_DIR}/BidiBrackets.txt
    VERBATIM)
  set(${out} ${tables} PARENT_SCOPE)
endfunction()
