// The Qt side of drawing handles, for the window layer only: the font a LOGFONT or HFONT
// draws with. Product code never includes this header; it is the one header of the
// drawing layer that names Qt types.
#pragma once
#include <QFont>

#include "wingdi.h"

// Fonts: faces mapped onto the installed families and sized as text is drawn. A handle
// that is not a font gives the default GUI font.
QFont GdiQtFont(const LOGFONTW& description);
QFont GdiQtFontOf(HFONT font);
