// The picture behind an icon handle, for the widgets that show icons (static icon
// controls, window captions).
#pragma once
#include <QPixmap>

#include "winuser.h"

// Null pixmap for handles that are not icons.
QPixmap PixmapOfIcon(HICON icon);
