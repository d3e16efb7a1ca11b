# Layers: every folder of code is one layer and one library, and a library links only the layers
# below it. Includes are written from the repository root ("debugger/machine/machine_state.h"),
# but no library sees the whole root: each gets a view of its own, a directory in the build tree
# holding links to its own folder and to the folders of the layers it links, and nothing else.
# So a lower layer that includes a higher one fails to compile ("No such file or directory"),
# and the build, not a review, keeps the layers in order.
#
#   nuvra_layer(TARGET FOLDER SOURCES... [DEPENDS LIBRARY...])
#
# FOLDER is the layer's folder from the repository root (such as debugger/machine); SOURCES
# are listed one by one, so a missing file stops the configuration. A layer with no .cpp file
# is an INTERFACE library. The folders a layer may see are kept in the target property
# NUVRA_LAYER_FOLDERS, for the layers above it.

define_property(TARGET PROPERTY NUVRA_LAYER_FOLDERS
  BRIEF_DOCS "Folders, from the repository root, that a layer and the layers above it may include")

function(nuvra_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "DEPENDS")
  set(sources ${LAYER_UNPARSED_ARGUMENTS})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  foreach(source ${LAYER_UNPARSED_ARGUMENTS})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${source})
      message(FATAL_ERROR "${target}: ${folder}/${source} is listed but does not exist")
    endif()
  endforeach()

  set(folders ${folder})
  foreach(dependency ${LAYER_DEPENDS})
    if(TARGET ${dependency})
      get_target_property(below ${dependency} NUVRA_LAYER_FOLDERS)
      if(below)
        list(APPEND folders ${below})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)

  set(view ${CMAKE_BINARY_DIR}/layer_views/${target})
  nuvra_make_view(${view} ${folders})

  if(sources)
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/${folder}/)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${view})
    target_link_libraries(${target} PUBLIC ${LAYER_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${view})
    target_link_libraries(${target} INTERFACE ${LAYER_DEPENDS})
  endif()
  set_target_properties(${target} PROPERTIES NUVRA_LAYER_FOLDERS "${folders}")
endfunction()

# A program or a test: its own files see what the libraries it links see, and its own folder.
function(nuvra_view_for target folder)
  set(view ${CMAKE_BINARY_DIR}/layer_views/${target})
  nuvra_make_view(${view} ${folder})
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# Links VIEW/FOLDER to the source folder for each folder, replacing links of an earlier run.
function(nuvra_make_view view)
  file(REMOVE_RECURSE ${view})
  foreach(folder ${ARGN})
    get_filename_component(parent ${view}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
endfunction()
