# How every target of ours is built: C++20, the project's warnings, the sanitizers when asked
# for, includes spelled from the root ("platform/gdi/dc.h"), and the folder it stands for.
option(TESSARING_WERROR "Treat warnings as errors" OFF)
option(TESSARING_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
# libFuzzer targets in fuzz/ (scripts/fuzz.sh): everything is built with coverage and the
# sanitizers, so it wants a build directory of its own and clang.
option(TESSARING_FUZZ "Build the libFuzzer targets (needs CC=clang CXX=clang++)" OFF)
if(TESSARING_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TESSARING_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()

# -Werror reaches the compiler through a response file that holds it or nothing, so the compile
# commands are the same either way and switching TESSARING_WERROR rebuilds nothing. An object
# compiled while it was off keeps its warnings until it is compiled again (CI builds afresh).
set(TESS_WERROR_FILE ${CMAKE_BINARY_DIR}/warnings_as_errors.rsp)
if(TESSARING_WERROR)
  file(CONFIGURE OUTPUT ${TESS_WERROR_FILE} CONTENT "-Werror\n")
else()
  file(CONFIGURE OUTPUT ${TESS_WERROR_FILE} CONTENT "\n")
endif()
add_library(tess_warnings INTERFACE)
target_compile_options(tess_warnings INTERFACE -Wall -Wextra @${TESS_WERROR_FILE})
# GCC 12 at -O3 reports "literal" + std::string as overlapping memcpy (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tess_warnings INTERFACE -Wno-restrict)
endif()

add_library(tess_sanitizers INTERFACE)
if(TESSARING_SANITIZE)
  # -O1 keeps a Debug suite under the sanitizers fast enough to run on every change.
  target_compile_options(tess_sanitizers INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         $<$<CONFIG:Debug>:-O1>)
  target_link_options(tess_sanitizers INTERFACE -fsanitize=address,undefined)
elseif(TESSARING_FUZZ)
  target_compile_options(tess_sanitizers INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(tess_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# What a layer may use besides our own layers is what it links: the operating system's own
# interfaces and the vector intrinsics are targets too, so that using them is a link edge.
add_library(tess_os INTERFACE)    # POSIX: files, locks, processes, poll (the C library has them)
add_library(tess_cpu INTERFACE)   # x86 vector intrinsics, for the rasteriser's row loops

# target's sources live in folder. The layer check (cmake/check_layers.cmake) lets a file of the
# folder include its own folder and what the folder's targets link, as the compiler sees it.
function(tess_target target folder)
  set_property(GLOBAL APPEND PROPERTY TESS_TARGETS ${target})
  set_target_properties(${target} PROPERTIES TESS_FOLDER ${folder})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_compile_features(${target} INTERFACE cxx_std_20)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  elseif(type STREQUAL "EXECUTABLE")
    target_compile_features(${target} PRIVATE cxx_std_20)
    target_link_libraries(${target} PRIVATE tess_warnings tess_sanitizers)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  else()
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PRIVATE tess_warnings tess_sanitizers)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
endfunction()
