// Faces from the bitmap-font resource linked into the program (the web build, which has no
// installed fonts and no FreeType).
#include "baked_fonts.h"

// Defined by the source the font baker generates.
extern const unsigned char tess_baked_fonts[];
extern const unsigned long tess_baked_fonts_size;

namespace gdi {

std::unique_ptr<FontFace> open_face(const FaceRequest& request)
{
    static const std::vector<BakedFace> faces =
        decode_baked_fonts({tess_baked_fonts, tess_baked_fonts_size}).value_or(std::vector<BakedFace>{});
    return open_baked_face(faces, request);
}

}  // namespace gdi
