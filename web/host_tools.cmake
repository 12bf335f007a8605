# The tools the browser build runs at build time come from a native build of this tree
# (TESSARING_HOST_BUILD, which scripts/web.sh makes first): the resource compiler, and the font
# baker that renders the fonts with the native FreeType.
set(TESSARING_HOST_BUILD "" CACHE PATH "A native build directory with tess_rc and tess_fontbake")
foreach(tool IN ITEMS tools/rc/tess_rc tools/fontbake/tess_fontbake)
  get_filename_component(name ${tool} NAME)
  if(NOT EXISTS ${TESSARING_HOST_BUILD}/${tool})
    message(FATAL_ERROR "the web build needs ${TESSARING_HOST_BUILD}/${tool}: set TESSARING_HOST_BUILD to a native build")
  endif()
  add_executable(${name} IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${TESSARING_HOST_BUILD}/${tool})
endforeach()
