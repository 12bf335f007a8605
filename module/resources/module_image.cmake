# The resource compiler turns the module definition and resource script into C++ data: the
# module image, which sees the kernel's image types and the frame's export declarations.
set(TESSARING_MODULE_IMAGE_CPP ${CMAKE_BINARY_DIR}/generated/module_image.cpp)
add_custom_command(
  OUTPUT ${TESSARING_MODULE_IMAGE_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND tess_rc
          --def ${PROJECT_SOURCE_DIR}/module/resources/tessaring.def
          --rc ${PROJECT_SOURCE_DIR}/module/resources/tessaring.rc
          --exports-header module/frame/exports.h
          --out ${TESSARING_MODULE_IMAGE_CPP}
  DEPENDS tess_rc ${PROJECT_SOURCE_DIR}/module/resources/tessaring.def ${PROJECT_SOURCE_DIR}/module/resources/tessaring.rc
          ${PROJECT_SOURCE_DIR}/module/resources/tessaring.ico
  COMMENT "Compiling the module's resources"
  VERBATIM)
add_library(tess_module_image OBJECT ${TESSARING_MODULE_IMAGE_CPP})
tess_target(tess_module_image module/resources)
