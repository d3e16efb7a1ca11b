# Installs the build into a fresh prefix and checks that a user finds everything there: both
# programs, the template, the manual pages and the examples; that the installed assembler
# assembles an example in a directory holding the installed template and the installed debugger
# runs its key script; and that `cpack -G DEB` builds a package listing the same files.
if(NOT PROGRAMS_BUILT)
  message(STATUS "SKIPPED: nuvrasm or nuvradbg is not part of this build")
  return()
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (status ${status}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_contains what text needle)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} lacks '${needle}':\n${text}")
  endif()
endfunction()

set(installed
    bin/nuvrasm bin/nuvradbg share/nuvra/nuvrasm.dat share/man/man1/nuvrasm.1
    share/man/man1/nuvradbg.1 share/doc/nuvra/examples/counter.nvx
    share/doc/nuvra/examples/counter.keys)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(path ${installed})
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "the install lacks ${path}")
  endif()
endforeach()

# A user's session: copy the template and an example into a directory of one's own.
set(work ${WORK_DIR}/session)
file(MAKE_DIRECTORY ${work})
file(COPY ${prefix}/share/nuvra/nuvrasm.dat ${prefix}/share/doc/nuvra/examples/counter.nvx
     DESTINATION ${work})
execute_process(COMMAND ${prefix}/bin/nuvrasm counter WORKING_DIRECTORY ${work}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed nuvrasm failed (status ${status}):\n${out}\n${err}")
endif()
expect_contains("nuvrasm's output" "${out}" "\nNUVRASM complete.\n")
foreach(file format.nvx counter.log counter.coe counter.hex counter.edn)
  if(NOT EXISTS ${work}/${file})
    message(FATAL_ERROR "the installed nuvrasm wrote no ${file}")
  endif()
endforeach()
execute_process(COMMAND ${prefix}/bin/nuvradbg counter WORKING_DIRECTORY ${work}
                INPUT_FILE ${prefix}/share/doc/nuvra/examples/counter.keys
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(READ ${SOURCE_DIR}/examples/counter.dialogue expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "the installed nuvradbg (status ${status}) gave:\n${out}\n${err}")
endif()

# The Debian package, built from the same build tree.
set(packages ${WORK_DIR}/package)
run("cpack -G DEB" ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${packages})
file(GLOB debs ${packages}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${debs}")
endif()
run("dpkg-deb -c" dpkg-deb -c ${debs})
foreach(path ${installed})
  expect_contains("the package's contents" "${out}" " ./usr/${path}\n")
endforeach()
run("dpkg-deb -f" dpkg-deb -f ${debs} Package Maintainer Depends Description)
expect_contains("the package's control" "${out}" "Package: nuvra\n")
expect_contains("the package's control" "${out}" "Maintainer: NUVRA tool chain team <nuvra-support@example.org>\n")
expect_contains("the package's control" "${out}" "libstdc++6")
expect_contains("the package's control" "${out}" "Description: Assembler and single-step debugger")
