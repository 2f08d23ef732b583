// CDIFFRichEditCtrl: one read-only pane of the text compare dialog. It shows aligned
// property lines styled by their kind (a label and its value split by a tab, headings in
// bold), and keeps its twin pane scrolled with it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/controls/ScintillaCtrl.h"
#include "core/fonts/FontRecord.h"

// A pane line: at most this many bytes of the text, then CR LF (the line buffer's size
// less the line end and its NUL).
constexpr size_t PANE_LINE_BUFFER_BYTES = 1024;
constexpr size_t PANE_LINE_TEXT_MAX_BYTES = PANE_LINE_BUFFER_BYTES - 3;
// Where a property's value starts (pixels; nearer in a pane too narrow to show half its
// text area after it), the tab width (characters), and the style offset of the bold variant
// that headings use.
constexpr int PANE_VALUE_TAB_STOP = 250;
constexpr int PANE_TAB_WIDTH = 4;
constexpr int PANE_BOLD_STYLE_OFFSET = 4;

// What a pane shows for one line of text: the text, and whether it gets the value's tab
// stop; the style of its line kind, or its bold variant for a heading.
struct PaneLine {
  std::string text;
  int style = 0;
  bool valueTabStop = false;
};
PaneLine MakePaneLine(const char* text, int kind);

class CDIFFRichEditCtrl : public CScintillaCtrl {
 public:
  // The pane that follows this one's scrolling.
  void SetTwin(CDIFFRichEditCtrl* twin) { m_twin = twin; }

  // Sets the two styles of a font record (of the text dialog's four) from the font.
  void ApplyFontStyles(int record, const FontRecord& font);

  // Filling: emptied and made writable, lines appended (shown once the fill ends), then
  // read-only again.
  void BeginFill();
  void AppendLine(const char* text, int kind);
  void EndFill();

  // The caret's line, and the caret with its anchor placed at the start of a line.
  int CaretLine() const;
  void PlaceCaretOnLine(int line);
  // Gives the twin this pane's horizontal offset, and its first visible line too.
  void ShareScrolling(bool vertical);
  // Moves the values' tab stop to suit the pane's width; where the values start now.
  void FitValueColumn();
  int GetValueTabStop() const { return m_valueTabStop; }

 protected:
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // A line waiting for the end of the fill: its bytes in the pending text, its style.
  struct PendingLine {
    size_t bytes;
    int style;
    bool valueTabStop;
  };

  CDIFFRichEditCtrl* m_twin = nullptr;
  std::string m_pendingText;
  std::vector<PendingLine> m_pendingLines;
  // The values' tab stop, and the lines that have it.
  int m_valueTabStop = PANE_VALUE_TAB_STOP;
  std::vector<uptr_t> m_valueLines;
};
