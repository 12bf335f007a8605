# The layers as a fact of the build: a target's include path is a view of the tree that holds
# only the folders its line in layers.cmake allows, so an include across a forbidden edge does
# not compile. The views are symbolic links in the build tree. They show whole folders; the test
# Layering.IncludesFollowTheLayers checks the finer rules (subfolders, system headers).
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# Gives target (with scope PRIVATE or INTERFACE) the include paths of folder's line.
function(tess_layer_includes target folder scope)
  if(NOT folder IN_LIST TESS_LAYERS)
    message(FATAL_ERROR "${folder} has no line in cmake/layers.cmake")
  endif()
  set(shown ${TESS_LAYER_${folder}})
  if("*" IN_LIST shown)
    target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform/api)
    return()
  endif()
  list(FILTER shown EXCLUDE REGEX "^<")
  list(APPEND shown ${folder})
  string(REPLACE "/" "_" view_name ${folder})
  set(view ${PROJECT_BINARY_DIR}/layers/${view_name})
  foreach(dir IN LISTS shown)
    set(inside_another FALSE)   # then it is in the view through the other's link
    foreach(other IN LISTS shown)
      string(FIND "${dir}" "${other}/" at)
      if(at EQUAL 0)
        set(inside_another TRUE)
      endif()
    endforeach()
    if(NOT inside_another AND NOT IS_SYMLINK ${view}/${dir})
      get_filename_component(parent ${view}/${dir} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${view})
  if("platform/api" IN_LIST shown)
    # The module spells the API headers as Windows programs do: <windows.h>.
    target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/platform/api)
  endif()
endfunction()
