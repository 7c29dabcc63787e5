# Runs `orvex-tallimar layout` and checks its output, exit codes and saves.
# Called by CTest with PROGRAM, LAYOUT and WORK_BASE.

string(RANDOM LENGTH 12 suffix)
set(work "${WORK_BASE}/layout_command_${suffix}")
file(MAKE_DIRECTORY "${work}")

function(fail message)
  file(REMOVE_RECURSE "${work}")
  message(FATAL_ERROR "${message}")
endfunction()

# run(<expected exit> <out var> <err var> args...)
function(run expected out err)
  execute_process(COMMAND "${PROGRAM}" ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT code STREQUAL "${expected}")
    fail("${ARGN}: exit ${code}, expected ${expected}\nstdout: ${stdout}\nstderr: ${stderr}")
  endif()
  set(${out} "${stdout}" PARENT_SCOPE)
  set(${err} "${stderr}" PARENT_SCOPE)
endfunction()

function(expect_same first second)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${first}" "${second}" RESULT_VARIABLE differ)
  if(differ)
    fail("${first} and ${second} differ")
  endif()
endfunction()

# The shipped layout loads cleanly and saves back to the very same bytes,
# and a second round changes nothing either.
run(0 out err layout "${LAYOUT}" --save "${work}/first.scl")
if(NOT out STREQUAL "0\n")
  fail("first line of standard output: '${out}', expected '0'")
endif()
if(NOT err STREQUAL "")
  fail("unexpected diagnostics: ${err}")
endif()
expect_same("${LAYOUT}" "${work}/first.scl")
run(0 out err layout "${work}/first.scl" --save "${work}/second.scl")
expect_same("${work}/first.scl" "${work}/second.scl")

# Trace lines carry the script line; a loader's complaint does not change
# the result code.
file(WRITE "${work}/traced.scl" "ScriptList[1.0]\n{\nPapersettings[1.0]\n{\nPageBorder(1,2,3);\n}\n}\n")
run(0 out err layout "${work}/traced.scl")
if(NOT err MATCHES "trace: line 5: Unbekannte Menge Parameter")
  fail("trace line missing: ${err}")
endif()

# Result codes other than 0 exit with 1; wrong usage with 2.
run(1 out err layout "${work}/missing.scl")
if(NOT out STREQUAL "-1\n")
  fail("missing file: '${out}', expected '-1'")
endif()
file(WRITE "${work}/export.ome" "ExportDVInhalt[1.0]\n{\n}\n")
run(1 out err layout "${work}/export.ome" --save "${work}/never.scl")
if(NOT out STREQUAL "2\n" OR NOT err MATCHES "keine gültige Listenbeschreibung" OR EXISTS "${work}/never.scl")
  fail("not a layout: '${out}' '${err}'")
endif()
run(1 out err layout "${LAYOUT}" --save "${work}/no/such/folder/out.scl")
run(2 out err layout)
run(2 out err layout "${LAYOUT}" --save)
run(2 out err layout "${LAYOUT}" --unknown)
run(2 out err layout "${LAYOUT}" "${LAYOUT}")
run(2 out err layout "${LAYOUT}" --save "${work}/a.scl" --save "${work}/b.scl")

file(REMOVE_RECURSE "${work}")
