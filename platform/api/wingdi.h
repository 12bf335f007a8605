// GDI: device contexts, drawing objects, shapes, block transfers, mapping modes and text.
#pragma once

#include "windef.h"

// Declares the drawing interface: plain parameter structs, numeric selectors and handle-based
// functions. A caller obtains an HDC, creates or fetches pens, brushes, fonts and bitmaps, selects
// them into it, and then draws; colours, mapping mode and clip region are kept in the HDC between
// calls. LOGPEN, LOGBRUSH and LOGFONT describe objects to be created, while TEXTMETRIC and BITMAP
// report what exists. By GDI convention an object is deselected before DeleteObject, and a DC from
// CreateCompatibleDC ends with DeleteDC.
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int16_t lbHatch;
};

// Input to CreatePenIndirect. The width is a POINT, but GDI takes the pen width from its x member
// and ignores y.
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

constexpr int LF_FACESIZE = 32;
struct LOGFONT {
    // In GDI a positive height asks for a cell height and a negative one for a character height,
    // which leaves out internal leading. Changing the sign therefore changes the size of the font.
    int16_t lfHeight;
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
    // Height is ascent plus descent and already contains the internal leading. External leading is
    // extra, so line spacing is tmHeight + tmExternalLeading.
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    // By Windows convention the lowest bit here is set for a variable-pitch font, the reverse of
    // what FIXED_PITCH = 1 suggests. Don't compare this byte with the LOGFONT pitch constants.
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
};

struct BITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    // Bytes per row, including padding. GDI pads rows to an even count, so a row of 10 one-bit
    // pixels takes 2 bytes; step through bmBits with this value and not with bmWidth.
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

// Stock objects
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
// Stock indexes share one number range across brushes, pens, fonts and the palette, so the index
// alone decides which kind of handle GetStockObject returns.
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;

// Pen styles
constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_NULL = 5;
constexpr UINT PS_INSIDEFRAME = 6;

// Brush styles
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;

// Hatch styles
constexpr int16_t HS_HORIZONTAL = 0;
constexpr int16_t HS_VERTICAL = 1;
constexpr int16_t HS_FDIAGONAL = 2;
constexpr int16_t HS_BDIAGONAL = 3;
constexpr int16_t HS_CROSS = 4;
constexpr int16_t HS_DIAGCROSS = 5;

// Ternary raster operations
constexpr DWORD SRCCOPY = 0x00CC0020;
// The third byte from the right is a truth table over pattern 0xF0, source 0xCC and destination
// 0xAA. SRCPAINT is source OR destination: 0xCC | 0xAA = 0xEE. SRCAND gives 0x88 and SRCINVERT
// gives 0x66 in the same way.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS don't depend on the source, which makes
// them fit for PatBlt, a call with no source DC.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Binary raster operations (SetROP2)
constexpr int R2_BLACK = 1;
// Subtract 1 to get a four-bit truth table over pen 0xC and destination 0xA. R2_XORPEN is 7, and 7
// - 1 = 6 = 0xC ^ 0xA; drawing the same shape twice with it restores the pixels.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Stretch modes
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;

// Mapping modes
constexpr int MM_TEXT = 1;
// Modes 2 to 6 use fixed physical units with y growing upwards, while MM_TEXT uses pixels with y
// growing downwards. The window and viewport extents can be set by the caller just in the last two
// modes, MM_ISOTROPIC and MM_ANISOTROPIC.
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Polygon fill modes
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Background modes
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Region results
constexpr int ERROR = 0;
// These describe the resulting region, so NULLREGION means success with an empty area and must not
// be treated as failure; ERROR, zero, is the failure value.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Font weights and character sets
constexpr int16_t FW_DONTCARE = 0;
constexpr int16_t FW_NORMAL = 400;
constexpr int16_t FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
// Family values use the high four bits and pitch values the low two, so one of each can be joined
// by OR: FF_SWISS | VARIABLE_PITCH = 0x22.
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;

constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
// A value that GetDeviceCaps returns for TECHNOLOGY, not an index. It is unrelated to the DrawText
// flags in winuser.h that share the DT_ prefix, where 1 is DT_CENTER.
constexpr int DT_RASDISPLAY = 1;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_STRETCHBLT = 0x0800;

// Device contexts
HDC WINAPI CreateCompatibleDC(HDC hdc);
BOOL WINAPI DeleteDC(HDC hdc);
int WINAPI SaveDC(HDC hdc);
// Takes the number returned by SaveDC; in GDI, -1 means the most recent save. Restoring an older
// state also discards the ones saved after it.
BOOL WINAPI RestoreDC(HDC hdc, int saved);
int WINAPI GetDeviceCaps(HDC hdc, int index);

// Objects
HGDIOBJ WINAPI GetStockObject(int index);
// Returns the object that was selected before. Keep it and select it back before deleting your own
// object, because GDI objects must not be deleted while a DC still uses them.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ obj);
BOOL WINAPI DeleteObject(HGDIOBJ obj);
HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);
HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF colour);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);
// A new memory DC holds a one-pixel monochrome bitmap, so passing that DC here yields a monochrome
// bitmap. Pass the screen or window DC to get a colour one.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                        BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision,
                        BYTE clip_precision, BYTE quality, BYTE pitch_and_family, LPCSTR face);
HFONT WINAPI CreateFontIndirect(const LOGFONT* font);
// The object's kind decides what is written: LOGPEN for a pen, LOGBRUSH for a brush, LOGFONT for a
// font, BITMAP for a bitmap. Size must match that struct.
int WINAPI GetObject(HGDIOBJ obj, int size, void* buffer);

// Attributes
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF colour);
COLORREF WINAPI GetTextColor(HDC hdc);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF colour);
COLORREF WINAPI GetBkColor(HDC hdc);
int WINAPI SetBkMode(HDC hdc, int mode);
int WINAPI GetBkMode(HDC hdc);
int WINAPI SetROP2(HDC hdc, int rop2);
int WINAPI GetROP2(HDC hdc);
int WINAPI SetStretchBltMode(HDC hdc, int mode);
int WINAPI GetStretchBltMode(HDC hdc);
int WINAPI SetPolyFillMode(HDC hdc, int mode);
int WINAPI GetPolyFillMode(HDC hdc);
DWORD WINAPI GetCurrentPosition(HDC hdc);

// Mapping
int WINAPI SetMapMode(HDC hdc, int mode);
int WINAPI GetMapMode(HDC hdc);
// The DWORD packs the previous x in the low word and y in the high word, both signed 16-bit: (10,
// 20) comes back as 0x0014000A. Sign-extend each half, since origins may be negative.
DWORD WINAPI SetViewportOrg(HDC hdc, int x, int y);
DWORD WINAPI SetViewportExt(HDC hdc, int x, int y);
DWORD WINAPI SetWindowOrg(HDC hdc, int x, int y);
DWORD WINAPI SetWindowExt(HDC hdc, int x, int y);
DWORD WINAPI GetViewportOrg(HDC hdc);
DWORD WINAPI GetViewportExt(HDC hdc);
DWORD WINAPI GetWindowOrg(HDC hdc);
DWORD WINAPI GetWindowExt(HDC hdc);
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT pts, int count);
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT pts, int count);

// Shapes
DWORD WINAPI MoveTo(HDC hdc, int x, int y);
// Starts at the current position, leaves out the end pixel and moves the position there, so
// chained calls don't draw the joints twice.
BOOL WINAPI LineTo(HDC hdc, int x, int y);
// The right and bottom edges are exclusive: 0, 0, 10, 10 covers pixels 0 to 9.
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI Polygon(HDC hdc, const POINT* pts, int count);
BOOL WINAPI Polyline(HDC hdc, const POINT* pts, int count);
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF colour);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xs, int ys, DWORD rop);
BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xs, int ys, int ws,
                       int hs, DWORD rop);

// Clipping and regions
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateRectRgnIndirect(LPCRECT rect);
int WINAPI SelectClipRgn(HDC hdc, HRGN region);
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI GetClipBox(HDC hdc, LPRECT rect);
// The destination must already be a valid region, for example an empty one from CreateRectRgn; its
// old contents are replaced. RGN_COPY uses a and ignores b.
int WINAPI CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom);
BOOL WINAPI PtInRegion(HRGN region, int x, int y);
int WINAPI GetRgnBox(HRGN region, LPRECT rect);
int WINAPI OffsetRgn(HRGN region, int dx, int dy);
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Text
BOOL WINAPI TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// The count is explicit, so the text needs no terminator. When dx is given it must hold one
// advance per character.
BOOL WINAPI ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count,
                       const int16_t* dx);
DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR text, int count);
BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
int WINAPI GetTextFace(HDC hdc, int size, LPSTR face);
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
