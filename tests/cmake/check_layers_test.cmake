# The layer check on planted includes in a small tree and on planted link edges, under the
# build's own edges: every forbidden one is named (file, line and include; or target and edge),
# and the allowed ones pass.
#   cmake -DWORK=<scratch directory> -DEDGES=<build>/layer_edges.cmake -P tests/cmake/check_layers_test.cmake
cmake_minimum_required(VERSION 3.20)
set(checker ${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_layers.cmake)
file(REMOVE_RECURSE ${WORK})

# Headers the planted includes reach.
foreach(header platform/api/windows.h platform/base/clock.h platform/kernel/clock.h platform/surface/surface.h
               platform/gdi/dc.h platform/user/window.h platform/display/display.h
               platform/display/sdl/sdl_display.h module/frame/frame.h module/saver/settings.h)
  file(WRITE ${WORK}/tree/${header} "#pragma once\n")
endforeach()

# file | the line after "// A planted include." | what the check says ("" when it allows it)
set(cases
  "module/saver/random.cpp|#include \"platform/user/window.h\"|module/saver links nothing of platform/user"
  "module/saver/random2.cpp|#include <ft2build.h>|a system header of no library module/saver links"
  "module/saver/random3.cpp|#include \"../../platform/kernel/clock.h\"|spelled with ../, from / or with a backslash: spell it from the root"
  "module/saver/random4.cpp|#include <platform/user/window.h>|module/saver links nothing of platform/user"
  "module/saver/settings.cpp|#include \"module/frame/frame.h\"|"
  "module/saver/settings2.cpp|#include <windows.h>|"
  "module/saver/settings3.cpp|#include <cstdint>|"
  "module/frame/entry.cpp|#include \"module/saver/settings.h\"|module/frame links nothing of module/saver"
  "module/password/scramble.cpp|#include \"module/saver/settings.h\"|module/password links nothing of module/saver"
  "module/controls/spin.cpp|#include <SDL.h>|a system header of no library module/controls links"
  "platform/base/clock.cpp|#include \"platform/kernel/clock.h\"|platform/base links nothing of platform/kernel"
  "platform/base/trace.cpp|#include <windows.h>|platform/base links nothing of platform/api"
  "platform/base/file.cpp|#include <unistd.h>|"
  "platform/kernel/profile.cpp|#include \"platform/user/window.h\"|platform/kernel links nothing of platform/user"
  "platform/kernel/task.cpp|#include \"../user/window.h\"|spelled with ../, from / or with a backslash: spell it from the root"
  "platform/kernel/text.cpp|#include <sys/file.h>|"
  "platform/kernel/text2.cpp|#include \"platform/base/clock.h\"|"
  "platform/kernel/text3.cpp|#include /* a comment */ \"platform/user/window.h\"|not one plain name after #include (no comments, continued lines or include_next)"
  "platform/kernel/text4.cpp|#include \"platform/base/clock.h\"  // a comment|not one plain name after #include (no comments, continued lines or include_next)"
  "platform/kernel/text5.cpp|#include_next <windows.h>|not one plain name after #include (no comments, continued lines or include_next)"
  "platform/surface/surface.cpp|#include \"platform/kernel/clock.h\"|platform/surface links nothing of platform/kernel"
  "platform/gdi/blit.cpp|#include \"platform/user/window.h\"|platform/gdi links nothing of platform/user"
  "platform/gdi/font.cpp|#include FT_FREETYPE_H|"
  "platform/gdi/font2.cpp|#include \"dc.h\"|"
  "platform/gdi/font3.cpp|#define WINDOW_H \"platform/user/window.h\"\n#include WINDOW_H|a computed include: WINDOW_H is defined in our code"
  "platform/gdi/font4.cpp|#include SDL_WINDOW_H|a header macro of no library platform/gdi links"
  "platform/display/png.cpp|#include \"platform/gdi/dc.h\"|platform/display links nothing of platform/gdi"
  "platform/display/keys.cpp|#include \"platform/api/windows.h\"|platform/display links nothing of platform/api"
  "platform/display/keys2.cpp|#include \"platform/kernel/clock.h\"|platform/display links nothing of platform/kernel"
  "platform/display/keys3.cpp|#include \"platform/base/clock.h\"|"
  "platform/display/keys4.cpp|#include \"platform/display/../gdi/dc.h\"|spelled with ../, from / or with a backslash: spell it from the root"
  "platform/display/sdl/sdl.cpp|#include <SDL.h>|"
  "platform/display/sdl/sdl.h|#include <SDL.h>|a system header of no library platform/display/sdl passes on"
  "platform/display/headless/headless.cpp|#include <SDL.h>|a system header of no library platform/display links"
  "platform/user/paint.cpp|#include \"platform/display/sdl/sdl_display.h\"|platform/user links nothing of platform/display/sdl"
  "platform/user/paint2.cpp|#include \"platform/display/display.h\"|"
  "platform/user/paint3.cpp|#include \"nowhere.h\"|not found in the tree"
  "launcher/run.cpp|#include \"platform/display/sdl/sdl_display.h\"|"
)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 text)
  file(WRITE ${WORK}/tree/${file} "// A planted include.\n${text}\n")
endforeach()

# Link edges planted into a copy of the build's edges, each with what the check says.
file(READ ${EDGES} edges)
set(links
  "tess_display|tess_gdi|tess_display links tess_gdi: platform/display may not use platform/gdi (a display knows nothing of Windows)"
  "tess_display|tess_kernel|tess_display links tess_kernel: platform/display may not use platform/kernel (a display knows nothing of Windows)"
  "tess_gdi|tess_user|tess_gdi links tess_user: platform/gdi may not use platform/user (GDI knows surfaces, not windows or the screen)"
  "tess_saver|tess_password|tess_saver links tess_password: module/saver may not use module/password (the module's folders meet only in the frame)"
  "tess_frame|tess_kernel|tess_frame links tess_kernel: module/frame may not use platform/kernel (only the module's resource image is KERNEL's data)"
  "tess_base|tess_kernel|tess_base links tess_kernel: platform/base may not use platform/kernel (base knows nothing of Windows)"
)
set(expected_links "tess_base -> tess_kernel -> tess_base: the links go round in a circle")
foreach(l IN LISTS links)
  string(REPLACE "|" ";" parts "${l}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  list(GET parts 2 said)
  string(APPEND edges "list(APPEND TESS_LINKS_${from} ${to})\n")
  list(APPEND expected_links "${said}")
endforeach()
file(WRITE ${WORK}/planted_edges.cmake "${edges}")

function(run_check edges out_status out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/tree -DEDGES=${edges} -P ${checker}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
run_check(${EDGES} status out)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 text)
  list(LENGTH parts n)
  set(expected "")
  if(n GREATER 2)
    list(GET parts 2 expected)
  endif()
  string(REGEX REPLACE ".*\n" "" include "${text}")   # the include is the last planted line
  string(REGEX MATCHALL "\n" newlines "${text}")
  list(LENGTH newlines extra)
  math(EXPR line "2 + ${extra}")
  set(said "${file}:${line}: ${include}: ")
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
string(REGEX MATCH "(^|\n)[a-z_]+ links [a-z_]+:" any_link "${out}")
if(any_link)
  string(APPEND failures "  the build's own link edges were refused\n")
endif()

run_check(${WORK}/planted_edges.cmake status out_links)
foreach(said IN LISTS expected_links)
  string(FIND "${out_links}" "${said}\n" at)
  if(at EQUAL -1)
    string(APPEND failures "  a planted link should be refused with \"${said}\"\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "The layer check went wrong:\n${failures}Its output:\n${out}\n${out_links}")
endif()
