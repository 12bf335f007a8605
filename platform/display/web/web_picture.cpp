// The desktop picture in a page: the browser has decoded the picture dropped on the page (any
// format it reads, fitted to the screen), and the page hands its pixels over by name.
#include "platform/display/png.h"

extern "C" {
// web_display.js: the named picture's size (0: the page has none by that name), then its
// pixels as XRGB.
int tess_web_picture_size(const char* name, int* width, int* height);
void tess_web_picture_pixels(const char* name, uint32_t* into);
}

namespace display {

base::Result<surface::Surface> read_png(const std::string& path)
{
    int width = 0, height = 0;
    if (!tess_web_picture_size(path.c_str(), &width, &height) || width <= 0 || height <= 0 ||
        width > static_cast<int>(kMaxPictureSide) || height > static_cast<int>(kMaxPictureSide))
        return base::Error{path + ": the page has no such picture"};
    surface::Surface picture(width, height);
    tess_web_picture_pixels(path.c_str(), picture.row(0));
    return picture;
}

}  // namespace display
