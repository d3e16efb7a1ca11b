# Installs the build into a fresh prefix and checks that a user finds everything there: the
# four programs (the language server in an editor's session, as packaged), the template, the manual pages (naming this prefix's paths), the examples with the
# Verilog and VHDL ROM models, the Vim syntax and compiler plugin and the bash completions
# (each tried in Vim and bash as installed) and the VS Code extension where npm packed it; that the installed assembler assembles an example in a directory holding the
# installed template and the installed debugger runs its key script; that the installed
# assembler, and the one unpacked from the package, takes a template of the current directory
# first and else finds its own installed one; and that `cpack -G DEB` builds a package of
# version PROJECT_VERSION listing the same files, its manual pages naming the paths under /usr.
if(NOT PROGRAMS_BUILT)
  message(STATUS "SKIPPED: nuvrasm, nuvradbg, nuvrasim or nuvrals is not part of this build")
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
    bin/nuvrasm bin/nuvradbg bin/nuvrasim bin/nuvrals share/nuvra/nuvrasm.dat share/man/man1/nuvrasm.1
    share/man/man1/nuvradbg.1 share/man/man1/nuvrasim.1 share/man/man1/nuvrals.1 share/doc/nuvra/examples/counter.nvx
    share/doc/nuvra/examples/counter.keys share/nuvra/hdl/program_rom.v share/nuvra/hdl/nuvra_core.v
    share/nuvra/hdl/nuvra_system.v share/nuvra/hdl/README.md
    share/doc/nuvra/examples/program_rom_tb.v share/doc/nuvra/examples/program_rom.vhd
    share/doc/nuvra/examples/program_rom_tb.vhd share/doc/nuvra/examples/nuvra_defs_pack.vhd
    share/doc/nuvra/examples/fpga/rom_leds.v share/doc/nuvra/examples/fpga/ice40_hx8k_breakout.pcf
    share/doc/nuvra/examples/fpga/led_counter.v share/doc/nuvra/examples/fpga/led_counter.nvx
    share/vim/vimfiles/syntax/nvx.vim
    share/vim/vimfiles/ftdetect/nvx.vim share/vim/vimfiles/compiler/nuvrasm.vim share/bash-completion/completions/nuvrasm
    share/bash-completion/completions/nuvradbg share/bash-completion/completions/nuvrasim
    share/bash-completion/completions/nuvrals
    bin/nuvradap share/man/man1/nuvradap.1 share/bash-completion/completions/nuvradap)
if(VSIX_BUILT)
  list(APPEND installed share/nuvra/vscode/nuvra.vsix)
endif()

# The paths that the manual pages of an installation under `root` name, and the version.
function(expect_pages_name root)
  foreach(page nuvrasm.1 nuvradbg.1 nuvrasim.1 nuvrals.1 nuvradap.1)
    file(READ ${ARGN}/${page} text)
    string(REPLACE "\\-" "-" text "${text}")
    expect_contains("${page}" "${text}" "\"nuvra ${VERSION}\"")
    expect_contains("${page}" "${text}" "${root}/share/doc/nuvra/examples")
    string(REGEX MATCHALL "/[A-Za-z0-9_./-]*share/[A-Za-z0-9_./-]*" paths "${text}")
    foreach(path ${paths})
      string(FIND "${path}" "${root}/share/" at)
      if(NOT at EQUAL 0)
        message(FATAL_ERROR "${page} installed under ${root} names ${path}")
      endif()
    endforeach()
  endforeach()
  file(READ ${ARGN}/nuvrasm.1 text)
  string(REPLACE "\\-" "-" text "${text}")
  expect_contains("nuvrasm.1" "${text}" "${root}/share/nuvra/nuvrasm.dat")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(path ${installed})
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "the install lacks ${path}")
  endif()
endforeach()
expect_pages_name(${prefix} ${prefix}/share/man/man1)
run("the installed Vim syntax" bash ${SOURCE_DIR}/tests/editors/vim_syntax.sh ${prefix}/share/vim/vimfiles
    ${WORK_DIR}/vim)
find_program(VIM vim)
if(VIM)
  run("the installed Vim compiler plugin with the installed nuvrasm" bash ${SOURCE_DIR}/tests/editors/vim_compiler.sh
      ${prefix}/share/vim/vimfiles ${prefix}/bin ${WORK_DIR}/vim_compiler)
endif()
run("the installed bash completions" bash ${SOURCE_DIR}/tests/completion/bash_completion.sh
    ${prefix}/share/bash-completion/completions ${WORK_DIR}/completion)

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
run("nuvrasm --version" ${prefix}/bin/nuvrasm --version)
if(NOT out STREQUAL "NUVRASM - Assembler for the NUVRA processor - version ${VERSION}\n")
  message(FATAL_ERROR "the installed nuvrasm --version gave: ${out}")
endif()
run("nuvradbg --version" ${prefix}/bin/nuvradbg --version)
if(NOT out STREQUAL "NUVRADBG - Debugger for the NUVRA processor - version ${VERSION}\n")
  message(FATAL_ERROR "the installed nuvradbg --version gave: ${out}")
endif()
run("nuvrasim --version" ${prefix}/bin/nuvrasim --version)
if(NOT out STREQUAL "NUVRASIM - Batch runner for the NUVRA processor - version ${VERSION}\n")
  message(FATAL_ERROR "the installed nuvrasim --version gave: ${out}")
endif()
run("nuvrals --version" ${prefix}/bin/nuvrals --version)
if(NOT out STREQUAL "nuvrals ${VERSION}\n")
  message(FATAL_ERROR "the installed nuvrals --version gave: ${out}")
endif()
run("nuvradap --version" ${prefix}/bin/nuvradap --version)
if(NOT out STREQUAL "NUVRADAP - Debug adapter for the NUVRA processor - version ${VERSION}\n")
  message(FATAL_ERROR "the installed nuvradap --version gave: ${out}")
endif()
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
# The counter's first two outputs to its LEDs, and the stop at the second: steps 1 to 3 up to the
# first OUTPUT, then LOAD s2, three rounds of LOAD s1, 256 x (SUB, JUMP NZ), SUB and JUMP NZ
# (3 x 515), JUMP next, ADD and the OUTPUT: 3 + 1 + 1545 + 3 = 1552.
execute_process(COMMAND ${prefix}/bin/nuvrasim --until-output 01=02 counter WORKING_DIRECTORY ${work}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT out STREQUAL "3 OUTPUT 01 01\n1552 OUTPUT 01 02\nstopped after 1552 steps at 03: output to port 01\n")
  message(FATAL_ERROR "the installed nuvrasim (status ${status}) gave:\n${out}\n${err}")
endif()

# The template: the current directory's own first, else the one installed beside the program.
# `program` runs in two fresh directories holding only the example; `installed_edn` is the
# .edn that the installed template gives.
function(check_template_order program label installed_edn)
  set(bare ${WORK_DIR}/${label}_without_template)
  set(own ${WORK_DIR}/${label}_with_own_template)
  file(MAKE_DIRECTORY ${bare} ${own})
  file(COPY ${SOURCE_DIR}/examples/counter.nvx DESTINATION ${bare})
  file(COPY ${SOURCE_DIR}/examples/counter.nvx DESTINATION ${own})
  file(WRITE ${own}/nuvrasm.dat "(edif PROGROM (comment \"a project's own template\"))\n")
  foreach(dir ${bare} ${own})
    execute_process(COMMAND ${program} counter WORKING_DIRECTORY ${dir}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${label}: nuvrasm in ${dir} failed (status ${status}):\n${out}\n${err}")
    endif()
  endforeach()
  file(READ ${bare}/counter.edn edn)
  if(NOT edn STREQUAL installed_edn)
    message(FATAL_ERROR "${label}: without a template of its own, the .edn is not the installed template's")
  endif()
  file(READ ${own}/counter.edn edn)
  expect_contains("${label}: the .edn from the template of the current directory" "${edn}"
                  "(edif counter (comment \"a project's own template\"))")
endfunction()

file(READ ${work}/counter.edn installed_edn)
check_template_order(${prefix}/bin/nuvrasm installed "${installed_edn}")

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
run("dpkg-deb -f" dpkg-deb -f ${debs} Package Version Maintainer Depends Description)
expect_contains("the package's control" "${out}" "Package: nuvra\n")
expect_contains("the package's control" "${out}" "Version: ${VERSION}\n")
expect_contains("the package's control" "${out}" "Maintainer: NUVRA tool chain team <nuvra-support@example.org>\n")
expect_contains("the package's control" "${out}" "libstdc++6")
expect_contains("the package's control" "${out}" "Description: Assembler and single-step debugger")
run("dpkg-deb -x" dpkg-deb -x ${debs} ${packages}/root)
expect_pages_name(/usr ${packages}/root/usr/share/man/man1)
check_template_order(${packages}/root/usr/bin/nuvrasm package "${installed_edn}")
# The packaged language server in a session of an editor's: the installed example, its diagnostics.
run("the packaged nuvrals" python3 ${SOURCE_DIR}/tests/packaging/language_server_session.py
    ${packages}/root/usr/bin/nuvrals ${packages}/root/usr/share/doc/nuvra/examples/counter.nvx)
