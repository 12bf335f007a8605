# Who may include whom. Each line names a folder of our code and what its files may include
# besides the files of their own folder and the C and C++ standard libraries: the folders below
# it, and system headers as <patterns> ("*" matches any text). A folder's line covers its
# subfolders unless they have a line of their own; "*" alone allows everything.
#
# The build gives each target the folders of its line as its only include paths, and the test
# Layering.IncludesFollowTheLayers checks every #include of every line's files against it, so a
# new folder is one line here.
macro(tess_layer folder)
  list(APPEND TESS_LAYERS ${folder})
  set(TESS_LAYER_${folder} ${ARGN})
endmacro()

tess_layer(platform/api)
tess_layer(platform/surface)
tess_layer(platform/base             <unistd.h> <fcntl.h> <sys/*>)
tess_layer(platform/kernel           platform/base platform/api <unistd.h> <fcntl.h> <pwd.h> <grp.h> <dirent.h> <sys/*>)
tess_layer(platform/gdi              platform/surface platform/kernel platform/base platform/api
                                     <ft2build.h> <FT_*> <fontconfig/*> <emmintrin.h> <immintrin.h>)
tess_layer(platform/display          platform/surface platform/base <png.h> <unistd.h> <fcntl.h>)
tess_layer(platform/display/headless platform/display platform/surface platform/base <poll.h>)
tess_layer(platform/display/record   platform/display platform/surface platform/base <webp/*> <unistd.h> <fcntl.h> <sys/*>)
tess_layer(platform/display/sdl      platform/display platform/surface platform/base <SDL.h> <SDL_syswm.h> <SDL2/*> <X11/*>
                                     <poll.h> <fcntl.h> <unistd.h> <sys/*>)
tess_layer(platform/user             platform/gdi platform/display platform/surface platform/kernel platform/base platform/api)
tess_layer(module/frame              platform/api)
tess_layer(module/saver              module/frame platform/api)
tess_layer(module/password           module/frame platform/api)
tess_layer(module/controls           module/frame platform/api)
tess_layer(module/resources          module/frame platform/kernel platform/api)   # the module image built from it
tess_layer(tools/rc                  platform/kernel platform/base platform/api <strings.h> <sys/*>)
tess_layer(launcher                  *)
tess_layer(tests                     *)
tess_layer(bench                     *)
tess_layer(fuzz                      *)
