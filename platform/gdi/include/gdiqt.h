// The Qt side of drawing handles, for the window layer only: the font a LOGFONT or HFONT
// draws with, and that layer's images (icons) drawn into a DC. Product code never includes
// this header; it is the one header of the drawing layer that names Qt types.
#pragma once
#include <QFont>
#include <QImage>

#include "wingdi.h"

// Fonts: faces mapped onto the installed families and sized as text is drawn. A handle
// that is not a font gives the default GUI font.
QFont GdiQtFont(const LOGFONTW& description);
QFont GdiQtFontOf(HFONT font);

// Parts of an image to draw, with the values of DrawIconEx's DI_MASK and DI_IMAGE: the
// mask alone (ANDed onto the surface), the colours alone (opaque, on black where the
// image is transparent), or both (the image where its alpha shows it).
#define GDI_IMAGE_MASK 0x0001
#define GDI_IMAGE_COLOR 0x0002

// Draws the image stretched to the rectangle (logical units) with the DC's origin and
// clip; FALSE for an unknown DC, a null image or no parts.
BOOL GdiDrawImage(HDC hdc, const RECT& target, const QImage& image, UINT parts);
