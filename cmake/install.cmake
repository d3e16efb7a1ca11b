# Install rules and the Debian package. `cmake --install <build>` puts the programs in bin, the
# template in share/nuvra, the manual pages in share/man/man1 and the example programs with their
# key scripts in share/doc/nuvra/examples; `cpack -G DEB` (run in the build directory) packs the
# same files for /usr.
include(GNUInstallDirs)

foreach(program nuvrasm nuvradbg)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# nuvrasm looks for its template in the current directory only; this is the copy to take from.
if(EXISTS ${PROJECT_SOURCE_DIR}/data/nuvrasm.dat)
  install(FILES ${PROJECT_SOURCE_DIR}/data/nuvrasm.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvra)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/man/nuvrasm.1 ${PROJECT_SOURCE_DIR}/man/nuvradbg.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.nvx" PATTERN "*.keys")

set(CPACK_PACKAGE_NAME nuvra)
set(CPACK_PACKAGE_VENDOR "NUVRA tool chain team")
set(CPACK_PACKAGE_CONTACT "NUVRA tool chain team <nuvra-support@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Assembler and single-step debugger for the NUVRA 8-bit processor")
set(CPACK_PACKAGE_DESCRIPTION
    "nuvrasm assembles NVX source files for the NUVRA soft processor into a formatted source, a \
listing log and the ROM images .coe, .hex and .edn; nuvradbg loads a .coe file and runs it one \
instruction at a time on a model of the processor, at the terminal or from a key script.")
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
