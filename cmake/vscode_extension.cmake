# The editor extension for VS Code (editors/vscode): its npm packages as package-lock.json pins
# them, installed into the build tree (the packer, the protocol client the adapter's tests drive
# it with, and the language client the extension runs), and the extension packed as
# <build>/vscode/nuvra.vsix with its runtime packages (the packer takes the production ones only).
find_program(NUVRA_NPM npm)
find_program(NUVRA_NODE NAMES node nodejs)
if(NOT NUVRA_NPM OR NOT NUVRA_NODE)
  message(WARNING "npm or node not found: no VS Code extension, and no tests of nuvradap with a protocol client")
  return()
endif()

set(vscode_source ${PROJECT_SOURCE_DIR}/editors/vscode)
set(vscode_dir ${PROJECT_BINARY_DIR}/vscode)
set(vscode_files package.json package-lock.json extension.js language-configuration.json README.md .vscodeignore)
list(TRANSFORM vscode_files PREPEND ${vscode_source}/ OUTPUT_VARIABLE vscode_sources)
set(vscode_stamp ${vscode_dir}/node_modules/.package-lock.json)
add_custom_command(OUTPUT ${vscode_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${vscode_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${vscode_source}/package.json ${vscode_source}/package-lock.json ${vscode_dir}
  COMMAND ${NUVRA_NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${vscode_dir}
  DEPENDS ${vscode_source}/package.json ${vscode_source}/package-lock.json
  VERBATIM)
set(NUVRA_VSIX ${vscode_dir}/nuvra.vsix)
add_custom_command(OUTPUT ${NUVRA_VSIX}
  COMMAND ${CMAKE_COMMAND} -E copy ${vscode_sources} ${vscode_dir}
  COMMAND ${NUVRA_NODE} node_modules/@vscode/vsce/vsce pack --allow-missing-repository
          --skip-license --out ${NUVRA_VSIX}
  WORKING_DIRECTORY ${vscode_dir}
  DEPENDS ${vscode_stamp} ${vscode_sources}
  VERBATIM)
add_custom_target(nuvra_vsix ALL DEPENDS ${NUVRA_VSIX})
set(NUVRA_VSCODE_MODULES ${vscode_dir}/node_modules)
