// A text compare pane: lines go in as LMBCS, through UTF-16 into the control's UTF-8, each
// with the style of its kind; scrolling is passed on to the twin pane.
#include "compare/dialogs/DIFFRichEditCtrl.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "compare/dialogs/DIFFList2.h"
#include "compare/dialogs/TextCompareFonts.h"
#include "compare/lines/PropertyLineList.h"
#include "core/controls/DialogUtilities.h"
#include "core/settings/KRVTokenizer.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"

namespace {

constexpr char LINE_END[] = "\r\n";
constexpr char BLANKS[] = " \t\r\n";
// The margins a pane may show (numbers, symbols, folds, text).
constexpr int PANE_MARGIN_COUNT = 5;

// Styles of the line kinds (same, left only, right only, changed) and of the font records
// (normal, difference, right only, left only).
constexpr int STYLE_OF_KIND[] = {0, 2, 3, 1};
constexpr int STYLE_OF_RECORD[TEXT_FONT_COUNT] = {0, 1, 3, 2};

bool HasContent(std::string_view text) { return text.find_first_not_of(BLANKS) != std::string_view::npos; }

// A property line: indentation, label, TAB, value (with its line end). Lines whose rest
// does not split at ">>" into exactly a label and a value are shown as they are.
bool SplitPropertyLine(const std::string& buffer, size_t marker, PaneLine& shown) {
  const size_t rest = marker + std::strlen(PROPERTY_LINE_MARKER);
  CKRVTokenizer pieces(CKRVString(buffer.data() + rest, buffer.size() - rest), CKRVString(LABEL_END_MARKER));
  if (pieces.Count() != 2) return false;
  const CKRVString label = pieces.Next();
  const CKRVString value = pieces.Next();
  shown.text.assign(buffer, 0, marker);
  shown.text.append(label.GetText(), label.GetLength()).append("\t").append(value.GetText(), value.GetLength());
  shown.valueTabStop = HasContent(std::string_view(value.GetText(), value.GetLength()));
  return true;
}

// A centre line shows its heading in bold; without a closing ">>" the rest of the line.
void HeadingLine(const std::string& buffer, PaneLine& shown) {
  const size_t start = std::strlen(CENTRE_LINE_MARKER);
  const size_t end = std::min(buffer.find(LABEL_END_MARKER, start), buffer.size() - std::strlen(LINE_END));
  shown.text = buffer.substr(start, end - start) + LINE_END;
  shown.style += PANE_BOLD_STYLE_OFFSET;
}

}  // namespace

PaneLine MakePaneLine(const char* text, int kind) {
  PaneLine shown;
  shown.style = STYLE_OF_KIND[kind & ALIGNED_CHANGED];
  // A long line is cut at its last whole character within the limit.
  size_t length = std::strlen(text);
  if (length > PANE_LINE_TEXT_MAX_BYTES)
    length = WholeCharBytes(text, static_cast<uint32_t>(PANE_LINE_TEXT_MAX_BYTES), NativeCharSetInfo());
  const std::string buffer = std::string(text, length) + LINE_END;
  if (const size_t marker = buffer.find(PROPERTY_LINE_MARKER); marker != std::string::npos) {
    if (SplitPropertyLine(buffer, marker, shown)) return shown;
  } else if (buffer.starts_with(CENTRE_LINE_MARKER)) {
    HeadingLine(buffer, shown);
    return shown;
  }
  shown.text = buffer;
  return shown;
}

BEGIN_MESSAGE_MAP(CDIFFRichEditCtrl, CScintillaCtrl)
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_VSCROLL, &CDIFFRichEditCtrl::OnVScroll)
  ON_MESSAGE(WM_HSCROLL, &CDIFFRichEditCtrl::OnHScroll)
END_MESSAGE_MAP()

void CDIFFRichEditCtrl::ApplyFontStyles(int record, const FontRecord& font) {
  const int style = STYLE_OF_RECORD[record];
  const std::string face = WideToUtf8String(font.LogFont.lfFaceName, -1);
  const int points = PointsFromFontHeight(font.LogFont.lfHeight);
  for (const int variant : {style, style + PANE_BOLD_STYLE_OFFSET}) {
    SendScintilla(SCI_STYLESETFORE, variant, static_cast<sptr_t>(font.Color));
    SendScintilla(SCI_STYLESETFONT, variant, reinterpret_cast<sptr_t>(face.c_str()));
    SendScintilla(SCI_STYLESETSIZE, variant, points);
  }
  SendScintilla(SCI_STYLESETBOLD, style, font.LogFont.lfWeight == FW_BOLD);
  SendScintilla(SCI_STYLESETITALIC, style, font.LogFont.lfItalic != 0);
  SendScintilla(SCI_STYLESETUNDERLINE, style, font.LogFont.lfUnderline != 0);
  SendScintilla(SCI_STYLESETBOLD, style + PANE_BOLD_STYLE_OFFSET, 1);
}

void CDIFFRichEditCtrl::BeginFill() {
  SendScintilla(SCI_SETREADONLY, 0);
  SendScintilla(SCI_SETSEL, 0, -1);
  SendScintilla(SCI_CLEAR);
  SetRedraw(FALSE);
  SendScintilla(SCI_STARTSTYLING, 0, 0);
  m_pendingText.clear();
  m_pendingLines.clear();
  m_valueLines.clear();
}

void CDIFFRichEditCtrl::AppendLine(const char* text, int kind) {
  const PaneLine shown = MakePaneLine(text, kind);
  const std::u16string wide = TextToWideString(shown.text.data(), static_cast<int32_t>(shown.text.size()));
  const std::string utf8 = WideToUtf8String(wide.c_str(), static_cast<int>(wide.size()));
  m_pendingText += utf8;
  m_pendingLines.push_back({utf8.size(), shown.style, shown.valueTabStop});
}

// The control's appends cost in proportion to what it holds already, so the lines go in
// with one append; each then gets its style and tab stop as if appended alone.
void CDIFFRichEditCtrl::EndFill() {
  const sptr_t firstLine = SendScintilla(SCI_GETLINECOUNT) - 1;
  SendScintilla(SCI_APPENDTEXT, m_pendingText.size(), reinterpret_cast<sptr_t>(m_pendingText.data()));
  for (size_t index = 0; index < m_pendingLines.size(); ++index) {
    const PendingLine& line = m_pendingLines[index];
    SendScintilla(SCI_SETSTYLING, line.bytes, line.style);
    if (!line.valueTabStop) continue;
    m_valueLines.push_back(static_cast<uptr_t>(firstLine) + index);
    SendScintilla(SCI_ADDTABSTOP, m_valueLines.back(), m_valueTabStop);
  }
  m_pendingText.clear();
  m_pendingLines.clear();
  SetRedraw(TRUE);
  Invalidate();
  SendScintilla(SCI_SETREADONLY, 1);
}

int CDIFFRichEditCtrl::CaretLine() const {
  return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<uptr_t>(SendScintilla(SCI_GETCURRENTPOS))));
}

void CDIFFRichEditCtrl::PlaceCaretOnLine(int line) {
  const sptr_t start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line));
  SendScintilla(SCI_SETSELECTION, static_cast<uptr_t>(start), start);
}

void CDIFFRichEditCtrl::ShareScrolling(bool vertical) {
  if (!m_twin) return;
  if (vertical) m_twin->SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(SendScintilla(SCI_GETFIRSTVISIBLELINE)));
  m_twin->SendScintilla(SCI_SETXOFFSET, static_cast<uptr_t>(SendScintilla(SCI_GETXOFFSET)));
}

// Escape closes the dialog; other keys move the pane, and the twin follows.
void CDIFFRichEditCtrl::OnKeyDown(UINT key, UINT, UINT) {
  if (key == VK_ESCAPE) {
    GetParent()->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return;
  }
  Default();
  ShareScrolling(true);
}

BOOL CDIFFRichEditCtrl::OnMouseWheel(UINT, short, CPoint) {
  Default();
  ShareScrolling(true);
  return TRUE;
}

LRESULT CDIFFRichEditCtrl::OnVScroll(WPARAM, LPARAM) {
  const LRESULT result = Default();
  ShareScrolling(true);
  return result;
}

LRESULT CDIFFRichEditCtrl::OnHScroll(WPARAM, LPARAM) {
  const LRESULT result = Default();
  ShareScrolling(false);
  return result;
}

// The value column starts at its usual place, or halfway across a narrower text area, so
// that values show without widening the dialog.
void CDIFFRichEditCtrl::FitValueColumn() {
  CRect client;
  GetClientRect(&client);
  int text = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  for (int margin = 0; margin < PANE_MARGIN_COUNT; ++margin)
    text -= static_cast<int>(SendScintilla(SCI_GETMARGINWIDTHN, static_cast<uptr_t>(margin)));
  const int stop = std::clamp(text / 2, 1, PANE_VALUE_TAB_STOP);
  if (stop == m_valueTabStop) return;
  m_valueTabStop = stop;
  SetRedraw(FALSE);
  for (const uptr_t line : m_valueLines) {
    SendScintilla(SCI_CLEARTABSTOPS, line);
    SendScintilla(SCI_ADDTABSTOP, line, m_valueTabStop);
  }
  SetRedraw(TRUE);
  Invalidate();
}
