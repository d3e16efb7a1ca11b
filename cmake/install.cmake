# Install rules and the Debian package. `cmake --install <build>` puts the programs (the language server
# nuvrals among them) in bin, the
# template in share/nuvra, the processor's Verilog in share/nuvra/hdl, the manual pages in share/man/man1, the example programs with their
# key scripts, the ROM testbenches, the VHDL ROM model and the FPGA board designs in
# share/doc/nuvra/examples, the Vim syntax, file-type detection and compiler plugin of NVX
# sources in share/vim/vimfiles, the bash completions in share/bash-completion/completions and
# the VS Code extension as share/nuvra/vscode/nuvra.vsix;
# `cpack -G DEB` (run in the build directory) packs the same files for /usr.
include(GNUInstallDirs)

foreach(program nuvrasm nuvradbg nuvrasim nuvrals nuvradap)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The template nuvrasm takes when the current directory holds none (found from the program's
# own directory as ../share/nuvra/nuvrasm.dat), and the copy for users to start from.
install(FILES ${PROJECT_SOURCE_DIR}/data/nuvrasm.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvra)

# The manual pages name the installed files by their full paths. They are configured for the
# build tree (man -l build/<preset>/man/nuvrasm.1) and configured again when installed, since
# `cmake --install --prefix` and cpack choose the prefix only then.
set(NUVRA_MAN_PAGES nuvrasm.1 nuvradbg.1 nuvrasim.1 nuvrals.1 nuvradap.1)
set(NUVRA_VERSION ${PROJECT_VERSION})
# A minus sign in a path is written \- so that the page shows it as one, not as a hyphen.
string(REPLACE "-" "\\-" NUVRA_DATADIR "${CMAKE_INSTALL_FULL_DATADIR}")
string(REPLACE "-" "\\-" NUVRA_DOCDIR "${CMAKE_INSTALL_FULL_DOCDIR}")
foreach(page ${NUVRA_MAN_PAGES})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
endforeach()
install(CODE "set(NUVRA_MAN_SOURCE_DIR [[${PROJECT_SOURCE_DIR}/man]])
set(NUVRA_MAN_STAGING_DIR [[${PROJECT_BINARY_DIR}/man/installed]])
set(NUVRA_MAN_PAGES [[${NUVRA_MAN_PAGES}]])
set(NUVRA_VERSION [[${NUVRA_VERSION}]])
set(NUVRA_INSTALL_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
set(NUVRA_INSTALL_DOCDIR [[${CMAKE_INSTALL_DOCDIR}]])
set(NUVRA_INSTALL_MANDIR [[${CMAKE_INSTALL_MANDIR}]])")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_manual_pages.cmake)

# The processor in Verilog, its program memory and their notes, for designs to include.
file(GLOB NUVRA_HDL_FILES ${PROJECT_SOURCE_DIR}/hdl/*.v)
install(FILES ${NUVRA_HDL_FILES} ${PROJECT_SOURCE_DIR}/hdl/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvra/hdl)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.nvx" PATTERN "*.keys" PATTERN "*.v" PATTERN "*.vhd" PATTERN "*.pcf")

# Vim on Debian searches share/vim/vimfiles; bash-completion loads share/bash-completion/completions/<command>.
install(FILES ${PROJECT_SOURCE_DIR}/editors/vim/syntax/nvx.vim DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/syntax)
install(FILES ${PROJECT_SOURCE_DIR}/editors/vim/ftdetect/nvx.vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/ftdetect)
install(FILES ${PROJECT_SOURCE_DIR}/editors/vim/compiler/nuvrasm.vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/compiler)
install(FILES ${PROJECT_SOURCE_DIR}/shell/bash-completion/nuvrasm ${PROJECT_SOURCE_DIR}/shell/bash-completion/nuvradbg
              ${PROJECT_SOURCE_DIR}/shell/bash-completion/nuvrasim ${PROJECT_SOURCE_DIR}/shell/bash-completion/nuvrals
              ${PROJECT_SOURCE_DIR}/shell/bash-completion/nuvradap
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The VS Code extension (language and debugger type), where npm could pack it.
if(NUVRA_VSIX)
  install(FILES ${NUVRA_VSIX} DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvra/vscode)
endif()

set(CPACK_PACKAGE_NAME nuvra)
set(CPACK_PACKAGE_VENDOR "NUVRA tool chain team")
set(CPACK_PACKAGE_CONTACT "NUVRA tool chain team <nuvra-support@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Assembler and single-step debugger for the NUVRA 8-bit processor")
set(CPACK_PACKAGE_DESCRIPTION
    "nuvrasm assembles NVX source files for the NUVRA soft processor into a formatted source, a \
listing log and the ROM images .coe, .hex and .edn; nuvradbg loads a .coe file and runs it one \
instruction at a time on a model of the processor, at the terminal or from a key script, with \
breakpoints and source lines; nuvrasim runs it without a person, for tests and CI, with port values \
given beforehand, a trace and a waveform; nuvrals is a language server that gives editors the \
assembler's errors as you type, hover with the encoded word, definitions, rename, completion and formatting; \
nuvradap debugs a source or a .coe file from an editor through the Debug Adapter Protocol, with \
breakpoints on source lines, step over and out and the call stack.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs need only the C and C++ run-time libraries. dpkg-shlibdeps (from dpkg-dev) works
# out their versions; without it the names alone are listed.
find_program(NUVRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NUVRA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()

set(CPACK_GENERATOR DEB)
include(CPack)
