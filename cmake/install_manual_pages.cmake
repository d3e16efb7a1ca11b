# Run by `cmake --install` and by cpack: configures each manual page with the paths of this
# installation (the prefix is known only now) and installs it. The variables come from the
# install(CODE) rule in install.cmake.
foreach(kind DATADIR DOCDIR MANDIR)
  if(IS_ABSOLUTE "${NUVRA_INSTALL_${kind}}")
    set(NUVRA_FULL_${kind} "${NUVRA_INSTALL_${kind}}")
  else()
    set(NUVRA_FULL_${kind} "${CMAKE_INSTALL_PREFIX}/${NUVRA_INSTALL_${kind}}")
  endif()
endforeach()

# The names the pages' placeholders use; a minus sign in a path is written \- so that the page
# shows it as one, not as a hyphen.
string(REPLACE "-" "\\-" NUVRA_DATADIR "${NUVRA_FULL_DATADIR}")
string(REPLACE "-" "\\-" NUVRA_DOCDIR "${NUVRA_FULL_DOCDIR}")
foreach(page ${NUVRA_MAN_PAGES})
  configure_file(${NUVRA_MAN_SOURCE_DIR}/${page} ${NUVRA_MAN_STAGING_DIR}/${page} @ONLY)
  file(INSTALL DESTINATION "${NUVRA_FULL_MANDIR}/man1" TYPE FILE FILES ${NUVRA_MAN_STAGING_DIR}/${page})
endforeach()
