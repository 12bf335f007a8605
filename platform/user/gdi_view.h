// GDI as USER sees it, beneath GDI's API: surfaces and regions, the DCs USER makes for
// windows, realised fonts and text layout, and GDI's clip walker with its span primitives,
// on which USER's own drawing rests. USER includes GDI through this header alone.
#pragma once

#include "platform/gdi/dc.h"            // DCs made, moved and freed as windows change
#include "platform/gdi/font.h"          // realised fonts and their metrics
#include "platform/gdi/objects.h"       // font handles behind HFONT, stock objects
#include "platform/gdi/region.h"
#include "platform/gdi/span.h"          // the clip walked rectangle by rectangle, runs filled
#include "platform/gdi/surface.h"
#include "platform/gdi/text_layout.h"   // DrawText's lines, prefixes and alignment
#include "platform/gdi/text_render.h"   // a run of glyphs within a clip
