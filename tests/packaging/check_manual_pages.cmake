# Renders each manual page, as configured for the build tree, the way a reader's man does, and
# with every groff warning on; any warning or error fails the test, and so does a placeholder
# left unconfigured or a page without --help and --version. Without man or groff the test is
# skipped.
find_program(MAN man)
find_program(GROFF groff)
if(NOT MAN OR NOT GROFF)
  message(STATUS "SKIPPED: man or groff is not installed (Debian: man-db, groff-base)")
  return()
endif()

foreach(page nuvrasm.1 nuvradbg.1 nuvrasim.1 nuvrals.1 nuvradap.1)
  set(file ${MAN_DIR}/${page})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${page} is missing")
  endif()

  file(READ ${file} source)
  if(source MATCHES "@[A-Z_]+@")
    message(FATAL_ERROR "${page} keeps the placeholder ${CMAKE_MATCH_0}")
  endif()

  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} --warnings -l ${file}
                  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man -l ${page} (status ${status}):\n${warnings}")
  endif()
  foreach(section NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO")
    string(FIND "${text}" "\n${section}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${page} renders without the section ${section}")
    endif()
  endforeach()
  foreach(needle "--help" "--version" "nuvra ${VERSION}")
    string(FIND "${text}" "${needle}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${page} renders without '${needle}'")
    endif()
  endforeach()

  execute_process(COMMAND ${GROFF} -man -ww -z ${file}
                  RESULT_VARIABLE status ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff -man -ww ${page} (status ${status}):\n${warnings}")
  endif()
endforeach()
