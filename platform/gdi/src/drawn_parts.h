// Notes of what painting draws, for the thread's recorder (GdiSetDrawnPartRecorder).
#pragma once
#include <QRect>
#include <QString>

#include "gdisurface.h"

namespace gdi {

// Whether a recorder is set on this thread (so callers skip work otherwise).
bool RecordingDrawnParts();
// A text drawn in `box`; `needed` and `available` are what its rectangle lacks (0 when whole).
void NoteDrawnText(HDC dc, const QRect& box, const QString& text, int needed, int available);
void NoteDrawnPicture(HDC dc, const QRect& box);

}  // namespace gdi
