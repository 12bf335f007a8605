// GDI as USER sees it, beneath GDI's API: surfaces and regions, the DCs USER makes for
// windows, realised fonts and text layout, and GDI's clip walker with its span primitives,
// on which USER's own drawing rests. USER includes GDI through this header alone.
#pragma once

// dc.h: DCs made, moved and freed as windows change; font.h: realised fonts and their metrics;
// objects.h: font handles behind HFONT, stock objects; span.h: the clip walked rectangle by
// rectangle, runs filled; text_layout.h: DrawText's lines, prefixes and alignment;
// text_render.h: a run of glyphs within a clip.
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/span.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_render.h"
