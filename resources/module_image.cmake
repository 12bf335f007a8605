# The resource compiler turns the module definition and resource script into C++ data.
if(TARGET tess_rc AND EXISTS ${PROJECT_SOURCE_DIR}/resources/tessaring.rc)
  set(TESSARING_MODULE_IMAGE_CPP ${CMAKE_BINARY_DIR}/generated/module_image.cpp)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
  add_custom_command(
    OUTPUT ${TESSARING_MODULE_IMAGE_CPP}
    COMMAND tess_rc
            --def ${PROJECT_SOURCE_DIR}/resources/tessaring.def
            --rc ${PROJECT_SOURCE_DIR}/resources/tessaring.rc
            --exports-header host/exports.h
            --out ${TESSARING_MODULE_IMAGE_CPP}
    DEPENDS tess_rc ${PROJECT_SOURCE_DIR}/resources/tessaring.def ${PROJECT_SOURCE_DIR}/resources/tessaring.rc
            ${PROJECT_SOURCE_DIR}/resources/tessaring.ico
    COMMENT "Compiling the module's resources"
    VERBATIM)
endif()
