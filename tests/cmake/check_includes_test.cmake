# The include check on a small tree of planted includes, under the project's own layers: every
# forbidden one is named with its file, line and include, and the allowed ones pass.
#   cmake -DWORK=<scratch directory> -P tests/cmake/check_includes_test.cmake
cmake_minimum_required(VERSION 3.20)
set(checker ${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_includes.cmake)
file(REMOVE_RECURSE ${WORK})

# Headers the planted includes reach.
foreach(header platform/api/windows.h platform/kernel/clock.h platform/surface/surface.h platform/gdi/dc.h
               platform/user/window.h platform/display/display.h platform/display/sdl/sdl_display.h
               platform/base/clock.h module/frame/frame.h module/saver/settings.h)
  file(WRITE ${WORK}/${header} "#pragma once\n")
endforeach()

# file | include | what the check says ("" when it allows it)
set(cases
  "module/saver/random.cpp|\"platform/user/window.h\"|module/saver may not include platform/user"
  "module/saver/random2.cpp|<ft2build.h>|a system header that module/saver may not include"
  "module/saver/random3.cpp|\"../../platform/kernel/clock.h\"|module/saver may not include platform/kernel"
  "module/saver/settings.cpp|\"module/frame/frame.h\"|"
  "module/saver/settings2.cpp|<windows.h>|"
  "module/saver/settings3.cpp|<cstdint>|"
  "module/frame/entry.cpp|\"module/saver/settings.h\"|module/frame may not include module/saver"
  "module/password/scramble.cpp|\"module/saver/settings.h\"|module/password may not include module/saver"
  "module/controls/spin.cpp|<SDL.h>|a system header that module/controls may not include"
  "platform/base/clock.cpp|\"platform/kernel/clock.h\"|platform/base may not include platform/kernel"
  "platform/base/trace.cpp|<windows.h>|platform/base may not include platform/api"
  "platform/kernel/profile.cpp|\"platform/user/window.h\"|platform/kernel may not include platform/user"
  "platform/kernel/task.cpp|\"../user/window.h\"|platform/kernel may not include platform/user"
  "platform/kernel/text.cpp|<sys/file.h>|"
  "platform/kernel/text2.cpp|\"platform/base/clock.h\"|"
  "platform/surface/surface.cpp|\"platform/kernel/clock.h\"|platform/surface may not include platform/kernel"
  "platform/gdi/blit.cpp|\"platform/user/window.h\"|platform/gdi may not include platform/user"
  "platform/gdi/font.cpp|FT_FREETYPE_H|"
  "platform/gdi/font2.cpp|\"dc.h\"|"
  "platform/display/png.cpp|\"platform/gdi/dc.h\"|platform/display may not include platform/gdi"
  "platform/display/keys.cpp|\"platform/api/windows.h\"|platform/display may not include platform/api"
  "platform/display/keys2.cpp|\"platform/kernel/clock.h\"|platform/display may not include platform/kernel"
  "platform/display/keys3.cpp|\"platform/base/clock.h\"|"
  "platform/display/sdl/sdl.cpp|<SDL.h>|"
  "platform/display/headless/headless.cpp|<SDL.h>|a system header that platform/display/headless may not include"
  "platform/user/paint.cpp|\"platform/display/sdl/sdl_display.h\"|platform/user may not include platform/display/sdl"
  "platform/user/paint2.cpp|\"platform/display/display.h\"|"
  "platform/user/paint3.cpp|\"nowhere.h\"|not found in the tree"
  "launcher/run.cpp|\"platform/display/sdl/sdl_display.h\"|"
)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  file(WRITE ${WORK}/${file} "// A planted include.\n#include ${include}\n")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${checker}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
set(failures "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(LENGTH parts n)
  set(expected "")
  if(n GREATER 2)
    list(GET parts 2 expected)
  endif()
  set(said "${file}:2: #include ${include}: ")
  string(FIND "${out}" "${said}" at)
  if(expected STREQUAL "" AND NOT at EQUAL -1)
    string(APPEND failures "  ${file}: ${include} should be allowed\n")
  elseif(NOT expected STREQUAL "")
    string(FIND "${out}" "${said}${expected}\n" exact)
    if(exact EQUAL -1)
      string(APPEND failures "  ${file}: ${include} should be refused with \"${expected}\"\n")
    endif()
  endif()
endforeach()
if(status EQUAL 0)
  string(APPEND failures "  the check passed a tree with forbidden includes\n")
endif()
if(failures)
  message(FATAL_ERROR "The include check went wrong:\n${failures}Its output:\n${out}")
endif()
