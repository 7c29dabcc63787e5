# Runs `orvex-tallimar layout` on list archives. Called by CTest with
# PROGRAM, DATA and WORK_BASE.
#
# data/nested.lar: an archive with empty column state texts whose layout part
# is an archive again; the inner one holds a layout of three columns
# ("Spalte 0" to "Spalte 2", fields Feld0_IDV to Feld2_IDV), a row table with
# the captions "Nr", "Dateiname", "Typ" and two rows, the visibility text
# "101" and the order text "000200000001". The outer data part is the same
# row table.
# data/empty-layout.lar: an archive whose layout part is empty.

string(RANDOM LENGTH 12 suffix)
set(work "${WORK_BASE}/archive_command_${suffix}")
set(tmp "${work}/tmp")
file(MAKE_DIRECTORY "${tmp}")

function(fail message)
  file(REMOVE_RECURSE "${work}")
  message(FATAL_ERROR "${message}")
endfunction()

# run(<expected exit> <out var> <err var> args...), with the temporary-files
# directory pointed at ${tmp}.
function(run expected out err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${tmp}" "${PROGRAM}" ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT code STREQUAL "${expected}")
    fail("${ARGN}: exit ${code}, expected ${expected}\nstdout: ${stdout}\nstderr: ${stderr}")
  endif()
  file(GLOB leftovers "${tmp}/LST*")
  if(leftovers)
    fail("${ARGN}: temporary files left: ${leftovers}")
  endif()
  set(${out} "${stdout}" PARENT_SCOPE)
  set(${err} "${stderr}" PARENT_SCOPE)
endfunction()

# The nested archive loads; the saved layout has the inner archive's columns
# with the captions of the row table and the middle column hidden.
run(0 out err layout "${DATA}/nested.lar" --save "${work}/loaded.scl")
if(NOT out STREQUAL "0\n" OR NOT err STREQUAL "")
  fail("nested archive: '${out}' '${err}'")
endif()
file(READ "${work}/loaded.scl" saved)
string(REGEX MATCHALL "Visible\\([A-Z]+\\)" visible "${saved}")
if(NOT visible STREQUAL "Visible(TRUE);Visible(FALSE);Visible(TRUE)")
  fail("visibility of the saved columns: ${visible}")
endif()
foreach(expected "Name\\(Feld1_IDV\\)" "Text\\(Dateiname\\)" "Text\\(Typ\\)")
  if(NOT saved MATCHES "${expected}")
    fail("saved layout lacks ${expected}:\n${saved}")
  endif()
endforeach()

# An empty layout part is no list description; the message names the
# temporary file it was copied to.
run(1 out err layout "${DATA}/empty-layout.lar")
if(NOT out STREQUAL "2\n" OR NOT err MATCHES "Die Datei [^\n]*/tmp/LST[^\n]* ist keine gültige Listenbeschreibung")
  fail("empty layout part: '${out}' '${err}'")
endif()

file(REMOVE_RECURSE "${work}")
