# The headers each outside library brings, as <patterns> ("*" matches any text): a file may
# include them when its target links the library. The C and C++ standard libraries are always
# there.
set(TESS_HEADERS_tess_os <unistd.h> <fcntl.h> <poll.h> <pwd.h> <grp.h> <dirent.h> <strings.h> <sys/*>)
set(TESS_HEADERS_tess_cpu <emmintrin.h> <immintrin.h>)
set(TESS_HEADERS_Freetype::Freetype <ft2build.h> FT_*)
set(TESS_HEADERS_PkgConfig::FONTCONFIG <fontconfig/*>)
set(TESS_HEADERS_PNG::PNG <png.h>)
set(TESS_HEADERS_PkgConfig::SDL2 <SDL.h> <SDL_*.h> <SDL2/*>)
set(TESS_HEADERS_PkgConfig::X11 <X11/*>)
set(TESS_HEADERS_PkgConfig::XEXT <X11/extensions/*>)
set(TESS_HEADERS_PkgConfig::XRANDR <X11/extensions/Xrandr.h>)
set(TESS_HEADERS_PkgConfig::WEBPMUX <webp/*>)
set(TESS_HEADERS_PkgConfig::WAYLAND_CLIENT <wayland-*.h> <linux/input-event-codes.h>)
set(TESS_HEADERS_tess_wayland_protocols <*-client-protocol.h>)
set(TESS_HEADERS_PkgConfig::XKBCOMMON <xkbcommon/*>)
