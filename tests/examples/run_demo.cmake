# The main job on the bundled demo program, as a user would run it: assemble examples/demo.nvx
# beside the template, then run its key script through the debugger. Both programs' console
# output is shown; the files stay in WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SOURCE_DIR}/examples/demo.nvx ${SOURCE_DIR}/data/nuvrasm.dat DESTINATION ${WORK_DIR})

message("\$ nuvrasm demo")
execute_process(COMMAND ${ASSEMBLER} demo WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nuvrasm demo ended with status ${status}")
endif()

file(READ ${SOURCE_DIR}/examples/demo.keys keys)
message("\$ printf '${keys}' | nuvradbg demo")
execute_process(COMMAND ${DEBUGGER} demo WORKING_DIRECTORY ${WORK_DIR}
                INPUT_FILE ${SOURCE_DIR}/examples/demo.keys RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nuvradbg demo ended with status ${status}")
endif()
message("The files written are in ${WORK_DIR}.")
