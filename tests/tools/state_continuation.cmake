# Runs romrun three times: 100 frames then a saved state; that state loaded in a new process
# and 300 more frames; 400 frames straight. The last two must end with the same hashes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(state ${WORK}/continue.zls)

function(run_romrun out)
  execute_process(COMMAND ${EMULATOR} ${ROMRUN} ${ARGN} ${ROM}
                  WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "romrun ${ARGN} failed (${rc}): ${output} ${errors}")
  endif()
  string(REGEX MATCHALL "(frame|ram)-hash: [0-9a-f]+" hashes "${output}")
  set(${out} "${hashes}" PARENT_SCOPE)
endfunction()

run_romrun(saved --frames 100 --save-state ${state})
if(NOT EXISTS ${state})
  message(FATAL_ERROR "no state was written")
endif()
run_romrun(continued --load-state ${state} --frames 300 --hash)
run_romrun(straight --frames 400 --hash)
if(NOT continued OR NOT continued STREQUAL straight)
  message(FATAL_ERROR "continuation differs: '${continued}' against '${straight}'")
endif()
message(STATUS "continuation matches: ${straight}")
