# What no layer may use, whatever its links say (docs/architecture.md draws the layers). The
# targets' link edges are the layer graph; these rules are what keeps an edge from being added
# by mistake. tess_never(FOLDER "why" FORBIDDEN...): no target whose folder is FOLDER or lies
# below it may link a target whose folder is or lies below one of FORBIDDEN.
set(TESS_RULES "")
function(tess_never folder why)
  list(LENGTH TESS_RULES n)
  set(TESS_RULES ${TESS_RULES} ${n} PARENT_SCOPE)
  set(TESS_RULE_${n}_FOLDER ${folder} PARENT_SCOPE)
  set(TESS_RULE_${n}_WHY "${why}" PARENT_SCOPE)
  set(TESS_RULE_${n}_NEVER ${ARGN} PARENT_SCOPE)
endfunction()

set(program module launcher tools)
tess_never(platform/surface "surfaces are a leaf that GDI draws into and displays show" platform ${program})
tess_never(platform/base "base knows nothing of Windows"
           platform/api platform/surface platform/kernel platform/gdi platform/display platform/user ${program})
tess_never(platform/kernel "KERNEL uses nothing but base and the system"
           platform/surface platform/gdi platform/display platform/user ${program})
tess_never(platform/gdi "GDI knows surfaces, not windows or the screen" platform/display platform/user ${program})
tess_never(platform/display "a display knows nothing of Windows"
           platform/api platform/kernel platform/gdi platform/user ${program})
tess_never(platform/user "the platform does not know the program it runs" ${program})
tess_never(module "the module sees only the Windows API"
           platform/base platform/surface platform/gdi platform/display platform/user launcher tools)
foreach(folder module/frame module/saver module/password module/controls)
  tess_never(${folder} "only the module's resource image is KERNEL's data" platform/kernel)
endforeach()
tess_never(module/frame "the frame is what the module's other folders stand on"
           module/saver module/password module/controls module/resources)
tess_never(module/saver "the module's folders meet only in the frame" module/password module/controls)
tess_never(module/password "the module's folders meet only in the frame" module/saver module/controls)
tess_never(module/controls "the module's folders meet only in the frame" module/saver module/password)
tess_never(tools/rc "the resource compiler runs at build time and knows only KERNEL's image types"
           platform/surface platform/gdi platform/display platform/user module launcher)
tess_never(tools/fontbake "the font baker runs at build time: it renders fonts, it shows nothing"
           platform/display launcher)
