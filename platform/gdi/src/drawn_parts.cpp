// The thread's recorder of drawn texts and pictures.
#include "drawn_parts.h"

#include <string>

namespace {

// Kept per thread, so a recorder sees only what its own thread draws.
thread_local GdiDrawnPartRecorder t_recorder = nullptr;
thread_local void* t_context = nullptr;

// QRect's right and bottom are the last pixels inside, RECT's lie one past: left 5 and width 10
// give 14, stored as 15.
RECT ToRect(const QRect& box) { return RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1}; }

}  // namespace

void GdiSetDrawnPartRecorder(GdiDrawnPartRecorder recorder, void* context) {
  t_recorder = recorder;
  t_context = context;
}

namespace gdi {

bool RecordingDrawnParts() { return t_recorder != nullptr; }

void NoteDrawnText(HDC dc, const QRect& box, const QString& text, int needed, int available) {
  if (!t_recorder) return;
  // Lives only until the recorder returns, so a recorder that keeps the text must copy it.
  const std::u16string shown = text.toStdU16String();
  t_recorder(t_context, GdiDrawnPart{GdiDrawnPart::Text, dc, ToRect(box), shown.c_str(), needed, available});
}

void NoteDrawnPicture(HDC dc, const QRect& box) {
  if (t_recorder) t_recorder(t_context, GdiDrawnPart{GdiDrawnPart::Picture, dc, ToRect(box), nullptr, 0, 0});
}

}  // namespace gdi
