# Runs `orvex-tallimar dump` on the fixtures and checks its output, result
# line and exit status. Called by CTest with -DEXE=... -DDATA=... -DOUT=...
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

function(run_dump expected_status)
  execute_process(COMMAND "${EXE}" dump ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "dump ${ARGN}: exit ${status}, expected ${expected_status}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

file(READ "${DATA}/dump.json" expected)

run_dump(0 "${DATA}/dump.scl" --save "${OUT}/saved.scl")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "dump.scl: unexpected JSON:\n${out}")
endif()
if(NOT err MATCHES "result 0")
  message(FATAL_ERROR "dump.scl: no 'result 0' on standard error: ${err}")
endif()

# The saved copy holds the same tree, attachment included.
run_dump(0 "${OUT}/saved.scl")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "saved.scl: tree changed on --save:\n${out}")
endif()
file(READ "${OUT}/saved.scl" saved)
if(NOT saved MATCHES "414243[0-9A-F]+0000000100000000<AB>$")
  message(FATAL_ERROR "saved.scl: attachment data or directory missing")
endif()

run_dump(1 "${DATA}/dump-error.scl")
if(NOT err MATCHES "result 1" OR NOT err MATCHES "trace: line 4: Weder Objekt noch Attribut noch Binary gefunden")
  message(FATAL_ERROR "dump-error.scl: ${err}")
endif()
if(NOT out MATCHES "\"name\": \"A\"")
  message(FATAL_ERROR "dump-error.scl: what was read before the error is missing:\n${out}")
endif()

run_dump(1 "${OUT}/does-not-exist.scl")
if(NOT err MATCHES "result -1")
  message(FATAL_ERROR "missing file: ${err}")
endif()

run_dump(2)
run_dump(2 "${DATA}/dump.scl" --save)
run_dump(2 "${DATA}/dump.scl" --bogus)
run_dump(2 "${DATA}/dump.scl" "${DATA}/dump.scl")
run_dump(2 "${DATA}/dump.scl" --save "${OUT}/a.scl" --save "${OUT}/b.scl")
file(REMOVE_RECURSE "${OUT}")
