// The replace window: start-up, the commands, writing the part and the layout.
#include "replace/DAXRNReplaceDialog.h"

#include <algorithm>
#include <vector>

#include "compare/maindialog/Preview.h"
#include "core/controls/DialogUtilities.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "match/ItemTooLarge.h"
#include "match/MatchSegments.h"
#include "match/WorkingText.h"
#include "messages/DaxrMessageIds.h"
#include "render/editors/Editor.h"
#include "replace/ReplaceWindowLayout.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "richtext/rewrite/TextRewrite.h"
#include "run/HostQuestion.h"
#include "run/SearchRun.h"

namespace {

// The product name after the location in the caption.
constexpr char kCaptionSuffix[] = "Korvane Pendax";
constexpr char kCaptionSeparator[] = " - ";
constexpr char kLocationSeparator[] = " \\ ";
// The width the preview is first laid out at, and how far above the match it scrolls.
constexpr int kPreviewStartWidth = 640;
constexpr int kPreviewMatchMargin = 15;
constexpr int kPreviewLayoutFlags = 0;
// Twips to pixels.
constexpr int kTwipsPerInch = 1440;
// At 1440 twips and 96 pixels to the inch, 15 twips make one pixel.
constexpr int kPixelsPerInch = 96;

// Editor positions count UTF-8 bytes, not characters: a segment holding one accented letter such
// as U+00E9 is one unit long here but two positions long in the editor.
uint32_t Utf8LengthOf(const std::u16string& wide) {
  return static_cast<uint32_t>(WideToUtf8String(wide.data(), static_cast<int>(wide.size())).size());
}

CKRVString MessageText(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDAXRNReplaceDialog, CDialog)
  ON_BN_CLICKED(IDC_DAXR_FIND_NEXT, &CDAXRNReplaceDialog::OnFindNext)
  ON_BN_CLICKED(IDC_DAXR_REPLACE, &CDAXRNReplaceDialog::OnReplace)
  ON_BN_CLICKED(IDC_DAXR_REPLACE_ALL, &CDAXRNReplaceDialog::OnReplaceAll)
  ON_BN_CLICKED(IDC_DAXR_SKIP_NOTE, &CDAXRNReplaceDialog::OnSkipNote)
  ON_NOTIFY(SCN_STYLENEEDED, IDC_DAXR_EDITOR, &CDAXRNReplaceDialog::OnStyleNeeded)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDAXRNReplaceDialog::CDAXRNReplaceDialog(int32_t kind, const CKRVString& text, MatchSegmentList& segments,
                                         SearchRun* run, uint32_t flags, CKRVGrowBuffer* out,
                                         CKRVLocationPath* location, CWnd* parent)
    : CDialog(IDD_DAXR_REPLACE, parent),
      m_part{kind, flags, &segments, run, out, location},
      m_segments(segments),
      m_text(text),
      m_workingText(text),
      m_outStart(out->GetUsed()),
      m_replacement(TextToWideString(run->replaceText, run->replaceLength)),
      m_replacementUtf8(WideToUtf8String(m_replacement.data(), static_cast<int>(m_replacement.size()))) {}

// Defined here, where CPreview is a complete type; the header only declares it, and the unique_ptr
// member needs the full type to delete it.
CDAXRNReplaceDialog::~CDAXRNReplaceDialog() = default;

bool CDAXRNReplaceDialog::IsFindOnly() const { return (m_part.flags & REWRITE_FIND_ONLY) != 0; }

// The order matters: the controls are measured before Layout moves them, the editor exists before
// it gets styles and text, the segments have their editor lengths before a match is looked up, and
// the label has its text before Layout measures it.
BOOL CDAXRNReplaceDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_DAXR_REPLACE)), TRUE);
  MeasureControls();
  CreatePreview();
  // Without the editor there is nothing to work with, so the window ends at once and the caller
  // finds the reason in GetResult.
  if (!m_editor.CreateOverControl(IDC_DAXR_EDITOR, this)) {
    m_result = MSG_OUT_OF_MEMORY;
    EndDialog(IDABORT);
    return TRUE;
  }
  m_editor.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), 0);
  SetupStyles();
  LoadEditorText();
  SelectNextMatch();
  ShowTexts();
  RestoreWindowPlacement(m_hWnd, DAXR_SETTINGS_SECTION, 0, 0);
  CRect client;
  GetClientRect(&client);
  Layout(client.Width(), client.Height());
  EnableButtons();
  SelectCurrentMatch();
  // FALSE keeps the dialog manager from moving the focus that SelectCurrentMatch has given to the
  // editor.
  return FALSE;
}

// Reads the sizes the template gave the controls. They must be taken before the first Layout,
// which moves the controls and would overwrite them.
void CDAXRNReplaceDialog::MeasureControls() {
  CRect rect;
  GetDlgItem(IDC_DAXR_FIND_NEXT)->GetClientRect(&rect);
  m_buttonWidth = rect.Width();
  m_buttonHeight = rect.Height();
  GetDlgItem(IDC_DAXR_LOCATION)->GetClientRect(&rect);
  m_labelHeight = rect.Height();
  GetDlgItem(IDC_DAXR_REPLACE_LABEL)->GetClientRect(&rect);
  m_replaceLabelWidth = rect.Width();
}

void CDAXRNReplaceDialog::CreatePreview() {
  // The preview is optional: without a design editor, or when its window cannot be created,
  // m_preview stays null and Layout works without a preview.
  if (!m_part.run->designEditor) return;
  m_preview = std::make_unique<CPreview>(m_part.run->designEditor);
  if (!m_preview->CreateIn(this, IDC_DAXR_PREVIEW)) {
    m_preview.reset();
    return;
  }
  m_preview->LayoutEditor(kPreviewStartWidth, kPreviewLayoutFlags);
}

void CDAXRNReplaceDialog::ShowTexts() {
  CKRVString caption;
  CKRVString location;
  // Without a location the caption is the product name alone and the location label is empty.
  if (const CKRVLocationPath* path = m_part.location) {
    std::vector<char> buffer(LOCATION_TEXT_BUFFER);
    path->Format(buffer.data(), kLocationSeparator, 0, 1);
    caption.SetCString(buffer.data());
    // The separator goes in only after a location text, so the caption does not start with it.
    if (!caption.IsEmpty()) caption.Append(CKRVString(kCaptionSeparator));
    path->Format(buffer.data(), kLocationSeparator, 1, 0);
    location.SetCString(buffer.data());
  }
  caption.Append(CKRVString(kCaptionSuffix));
  SetWindowText(ToWideString(caption).c_str());
  SetDlgItemText(IDC_DAXR_LOCATION, ToWideString(location).c_str());

  CKRVString replaceWith;
  // Java parts get a fixed message that does not quote the replacement, and an empty replacement
  // has a message of its own.
  const bool java = m_part.kind == TEXT_PART_JAVA_CODE || m_part.kind == TEXT_PART_JAVA_FILE;
  if (java) {
    replaceWith = MessageText(MSG_DAXR_REPLACE_WITH_JAVA);
  } else if (m_part.run->replaceLength == 0) {
    replaceWith = MessageText(MSG_DAXR_REPLACE_WITH_EMPTY);
  } else {
    FormatMessageString(MSG_DAXR_REPLACE_WITH, &replaceWith, m_part.run->replaceText);
  }
  SetDlgItemText(IDC_DAXR_REPLACE_LABEL, ToWideString(replaceWith).c_str());
}

// Replace All is off for expression and wildcard searches as well as for find-only parts; Replace
// is off for find-only parts alone.
void CDAXRNReplaceDialog::EnableButtons() {
  const bool pattern = (m_part.run->matchOptions & (MATCH_EXPRESSION | MATCH_WILDCARDS)) != 0;
  if (pattern || IsFindOnly()) GetDlgItem(IDC_DAXR_REPLACE_ALL)->EnableWindow(FALSE);
  if (IsFindOnly()) GetDlgItem(IDC_DAXR_REPLACE)->EnableWindow(FALSE);
}

// The editor.

void CDAXRNReplaceDialog::SetupStyles() { m_editor.SetupStyles(m_part.kind); }

void CDAXRNReplaceDialog::SetEditorText(const std::u16string& text) { m_editor.SetText(text, IsFindOnly()); }

// Scintilla sends this when it needs styles for text not coloured yet; the position in the
// notification is how far the colouring has to reach.
void CDAXRNReplaceDialog::OnStyleNeeded(NMHDR* header, LRESULT* result) {
  m_editor.ColourTo(m_part.kind, reinterpret_cast<SCNotification*>(header)->position);
  *result = 0;
}

// The working text and its matches.

void CDAXRNReplaceDialog::LoadEditorText() {
  // Joins the segments into the editor's text and records each one's length in the same pass, so
  // that the sum of the lengths before a segment is its editor position.
  std::u16string text;
  for (MatchSegment& segment : m_segments.segments) {
    const std::u16string wide = TextToWideString(segment.text, segment.length);
    segment.editorLength = Utf8LengthOf(wide);
    text += wide;
  }
  SetEditorText(text);
}

void CDAXRNReplaceDialog::MeasureSegments() {
  for (MatchSegment& segment : m_segments.segments)
    segment.editorLength = Utf8LengthOf(TextToWideString(segment.text, segment.length));
}

// Searches the working text afresh after a hand edit or a restore, then measures the new segments,
// because the position arithmetic needs their editor lengths.
void CDAXRNReplaceDialog::RebuildSegments() {
  // Segment lengths are 16-bit: a longer text cannot be searched or written as one chunk.
  m_workingTooLong = m_workingText.GetLength() > WORKING_CHUNK_LIMIT;
  // A text that is too long is passed on with length 0 rather than with a length cut to 16 bits;
  // m_workingTooLong later makes FinishPart report an error instead of writing.
  const uint16_t length = static_cast<uint16_t>(m_workingTooLong ? 0 : m_workingText.GetLength());
  BuildMatchSegments(&m_segments, m_workingText.GetText(), length, *m_part.run);
  MeasureSegments();
}

// Goes back to the text the part came with. The editor is not touched, so a caller that keeps the
// window open must call LoadEditorText afterwards.
void CDAXRNReplaceDialog::RestoreWorkingText() {
  m_workingText = m_text;
  RebuildSegments();
}

// Brings the segments and the current match in line with what the user did in the editor. The
// command handlers call it before they use m_current, since the user may have typed or moved the
// selection in the meantime.
void CDAXRNReplaceDialog::SyncWithEditor() {
  if (m_editor.IsModified()) {
    m_handEdited = true;
    m_editor.ForgetChanges();
    const std::string utf8 = m_editor.GetUtf8Text();
    std::vector<uint8_t> text;
    // The editor holds UTF-8 while segments and writers work on LMBCS, so the edited text is
    // translated before it is searched again.
    TranslateText(utf8.data(), static_cast<uint32_t>(utf8.size()), TRANSLATE_UTF8_TO_LMBCS, text);
    m_workingText = CKRVString(reinterpret_cast<const char*>(text.data()), text.size());
    RebuildSegments();
  }
  const int64_t start = m_editor.SelectionStart();
  const int64_t end = m_editor.SelectionEnd();
  // The search for the next match goes on from the end of the user's selection, wherever that is.
  m_currentEnd = static_cast<uint32_t>(end);
  m_current = -1;
  int64_t position = 0;
  for (size_t index = 0; index < m_segments.segments.size(); ++index) {
    const MatchSegment& segment = m_segments.segments[index];
    // A match is current only when the selection covers it exactly. With 3 bytes of text before a
    // 5-byte match, the selection 3 to 8 makes it current, while 4 to 8 leaves m_current at -1.
    if (segment.isMatch && position == start && position + segment.editorLength == end) m_current = static_cast<int>(index);
    position += segment.editorLength;
  }
}

// Takes the first unmarked match that starts at or after m_currentEnd and does not wrap round to
// the start. With segment lengths 3, 5 (match), 2, 5 (match) and an end of 0, it picks the match
// at 3 and sets the end to 8; the next call picks the one at 10 and sets it to 15. When none is
// left, m_current is -1 and the end stays put.
void CDAXRNReplaceDialog::SelectNextMatch() {
  uint32_t position = 0;
  m_current = -1;
  for (size_t index = 0; index < m_segments.segments.size(); ++index) {
    const MatchSegment& segment = m_segments.segments[index];
    if (segment.isMatch && !segment.marked && position >= m_currentEnd) {
      m_current = static_cast<int>(index);
      m_currentEnd = position + segment.editorLength;
      return;
    }
    position += segment.editorLength;
  }
}

// Only the end of the match is stored; its start is that end less the segment's editor length, so
// the two must change together.
void CDAXRNReplaceDialog::SelectCurrentMatch() {
  if (m_current < 0) return;
  m_editor.SetFocus();
  m_editor.Select(m_currentEnd - m_segments.segments[static_cast<size_t>(m_current)].editorLength, m_currentEnd);
}

// Marks from the current match on, or from the next one after the selection when none is current;
// matches the user has stepped over stay as they are. The editor's text does not change, because
// the marks take effect when the part is assembled.
void CDAXRNReplaceDialog::MarkAllRemaining() {
  if (m_current < 0) SelectNextMatch();
  if (m_current < 0) return;
  for (size_t index = static_cast<size_t>(m_current); index < m_segments.segments.size(); ++index)
    if (m_segments.segments[index].isMatch) m_segments.segments[index].marked = 1;
}

// Running out of matches finishes the part, so Find Next and Replace can both write it and close
// the window.
void CDAXRNReplaceDialog::GoToNextMatch() {
  SelectNextMatch();
  if (m_current < 0) {
    OnOK();
    return;
  }
  SelectCurrentMatch();
}

// Commands.

void CDAXRNReplaceDialog::OnFindNext() {
  SyncWithEditor();
  GoToNextMatch();
}

void CDAXRNReplaceDialog::OnReplace() {
  SyncWithEditor();
  // When the selection is not exactly a match, nothing is replaced and the command only moves on.
  if (m_current >= 0 && !IsFindOnly()) {
    MatchSegment& match = m_segments.segments[static_cast<size_t>(m_current)];
    const uint32_t length = static_cast<uint32_t>(m_replacementUtf8.size());
    // The end moves by the difference in length, so the search goes on just after the replacement:
    // a match at 3 to 8 replaced by 2 bytes gives 8 - 5 + 2 = 5.
    m_currentEnd = m_currentEnd - match.editorLength + length;
    match.editorLength = length;
    // The mark makes AssembleText write the replacement for this segment and keeps SelectNextMatch
    // from offering it again.
    match.marked = 1;
    // The selection is the match itself here, since SyncWithEditor sets m_current only in that
    // case.
    m_editor.ReplaceSelection(m_replacementUtf8);
    // From now on Skip and Cancel ask before they go on.
    m_part.run->noteChanged = 1;
  }
  GoToNextMatch();
}

void CDAXRNReplaceDialog::OnReplaceAll() {
  if (AskHost(MSG_DAXR_REPLACE_ALL_QUESTION, HUI_BOX_YES_NO) == HUI_RESULT_NO) return;
  SyncWithEditor();
  MarkAllRemaining();
  // Set before OnOK, because FinishPart closes the window in this mode even when the write fails.
  m_part.run->mode = SEARCH_MODE_REPLACE_ALL;
  OnOK();
}

// With no replacement in the note and no hand edit there is nothing to ask about, and the part is
// finished from its original text. Otherwise Yes writes the changes, No writes the original text,
// and Cancel leaves the window as it was.
void CDAXRNReplaceDialog::OnSkipNote() {
  SyncWithEditor();
  if (!m_part.run->noteChanged && !m_handEdited) {
    RestoreWorkingText();
    OnOK();
    // Set after OnOK, since FinishPart stores the result of the write in m_result.
    m_result = MSG_DAXR_SKIPPED_NOT_SAVED;
    return;
  }
  const HUIVALUE answer = AskHost(MSG_DAXR_SKIP_NOTE_QUESTION, HUI_BOX_YES_NO_CANCEL);
  if (answer == HUI_RESULT_YES) {
    OnOK();
    // An error from the write is kept, so the engine does not take a failed save for a saved one.
    if (m_result == 0) m_result = MSG_DAXR_SKIPPED_SAVED;
  } else if (answer == HUI_RESULT_NO) {
    RestoreWorkingText();
    OnOK();
    m_result = MSG_DAXR_SKIPPED_NOT_SAVED;
  }
}

// Ends without writing the part; STATUS_STOPPED is what the engine sees. Answering No to the
// question keeps the window open.
void CDAXRNReplaceDialog::OnCancel() {
  if (m_part.run->noteChanged && AskHost(MSG_DAXR_CANCEL_QUESTION, HUI_BOX_YES_NO) == HUI_RESULT_NO) return;
  m_result = STATUS_STOPPED;
  EndDialog(IDCANCEL);
}

void CDAXRNReplaceDialog::OnOK() { FinishPart(); }

void CDAXRNReplaceDialog::FinishPart() {
  // A write that failed before may have left bytes behind.
  m_part.out->SetUsed(m_outStart);
  if (m_workingTooLong) {
    // The outcome is reset so that no error range or code of an earlier attempt is shown with this
    // error.
    m_outcome = PartWriteOutcome{};
    m_outcome.result = MSG_OUT_OF_MEMORY;
  } else {
    m_outcome = WriteResult(m_part, m_handEdited);
  }
  m_result = m_outcome.result;
  // In replace-all mode the window closes whatever the result, and the caller gets the error
  // through GetResult.
  if (m_result == 0 || m_part.run->mode == SEARCH_MODE_REPLACE_ALL) {
    EndDialog(IDOK);
    return;
  }
  m_editor.SetFocus();
  // The range is in editor positions already; errors without a range leave the selection alone.
  if (m_outcome.errorLength) m_editor.Select(m_outcome.errorStart, m_outcome.errorStart + m_outcome.errorLength);
  // The most exact text wins: the compiler's own error code, then the message naming the item that
  // is too large, then the message of the general result.
  const CKRVString error = m_outcome.errorCode   ? MessageText(m_outcome.errorCode)
                           : IsItemFull(m_result) ? ItemTooLargeText(m_part.location)
                                                  : MessageText(m_result);
  // OK keeps the edited text so that the user can correct it; any other answer loads the original
  // text again and starts from its first match.
  if (AskHost(MSG_DAXR_WRITE_ERROR_QUESTION, HUI_BOX_OK_CANCEL, error.GetText()) == HUI_RESULT_OK) return;
  RestoreWorkingText();
  // Must be 0 before SelectNextMatch, or matches before the old end would be passed over.
  m_currentEnd = 0;
  LoadEditorText();
  SelectNextMatch();
  SelectCurrentMatch();
}

// Layout and placement.

void CDAXRNReplaceDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CRect client;
  GetClientRect(&client);
  Layout(client.Width(), client.Height());
}

void CDAXRNReplaceDialog::Layout(int width, int height) {
  CWnd* location = GetDlgItem(IDC_DAXR_LOCATION);
  // Size messages can arrive before the dialog's controls and editor exist; OnInitDialog calls
  // Layout itself once they do.
  if (!location || !m_editor.GetSafeHwnd()) return;
  CWnd* replaceLabel = GetDlgItem(IDC_DAXR_REPLACE_LABEL);
  // The replacement's label is as wide as its text (at least as the template has it, at
  // most three quarters of the line); the location takes the rest of the line.
  CString text;
  replaceLabel->GetWindowText(text);
  CClientDC dc(replaceLabel);
  // Measured in the label's own font, as a new device context starts with the system font; the
  // previous font goes back before the context is released.
  CFont* previous = dc.SelectObject(replaceLabel->GetFont());
  const int textWidth = dc.GetTextExtent(text).cx + REPLACE_LAYOUT_MARGIN;
  dc.SelectObject(previous);
  // With 400 pixels between the margins the limit is 300: a text of 350 is cut to 300, while a
  // text of 50 with a template width of 80 gets 80.
  const int labelWidth = std::min((width - 2 * REPLACE_LAYOUT_MARGIN) * 3 / 4, std::max(m_replaceLabelWidth, textWidth));
  const ReplaceLayout layout = ComputeReplaceLayout(
      {width, height, 0, m_labelHeight, m_buttonWidth, m_buttonHeight, labelWidth, m_preview != nullptr});
  auto place = [](CWnd* window, const LayoutBox& box) {
    if (window) window->MoveWindow(box.x, box.y, box.width, box.height);
  };
  if (m_preview) place(m_preview.get(), layout.preview);
  place(location, layout.location);
  place(replaceLabel, layout.replaceLabel);
  place(&m_editor, layout.editor);
  // The order must match the slots of the computed layout, since the slot number picks both the
  // control and its box.
  constexpr int kButtons[SLOT_COUNT] = {IDC_DAXR_FIND_NEXT, IDC_DAXR_REPLACE, IDC_DAXR_REPLACE_ALL, IDC_DAXR_SKIP_NOTE,
                                        IDCANCEL};
  for (int slot = 0; slot < SLOT_COUNT; ++slot) place(GetDlgItem(kButtons[slot]), layout.buttons[slot]);
  if (!m_preview) return;
  // The preview is laid out for the new width before scrolling, as the place of the match depends
  // on how the lines wrap.
  m_preview->LayoutEditor(width - 2 * REPLACE_LAYOUT_MARGIN, kPreviewLayoutFlags);
  // Done once only, so that later resizing does not undo the user's own scrolling.
  if (m_scrollPending) ScrollPreviewToMatch();
}

void CDAXRNReplaceDialog::ScrollPreviewToMatch() {
  CKRVEditor* editor = m_part.run->designEditor;
  int y = 0;
  editor->GetSelection(nullptr, &y, nullptr, nullptr);
  CRect pane;
  m_preview->GetClientRect(&pane);
  // A preview that fits its pane is not scrolled.
  if (m_preview->GetTotalSize().cy > pane.Height()) {
    int defaultWidth = 0;
    editor->GetDefaultWidth(&defaultWidth);
    // Multiplying first keeps the integer result: 1000 twips give 96000 / 1440 = 66, where 96 /
    // 1440 would be 0. The vertical place stops at the top: a y of 100 scrolls to 85, a y of 10 to
    // 0.
    m_preview->ScrollToPosition(
        CPoint(defaultWidth * kPixelsPerInch / kTwipsPerInch, std::max(0, y - kPreviewMatchMargin)));
  }
  m_scrollPending = false;
}

void CDAXRNReplaceDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  // Windows can ask for the limits before MeasureControls has run; until then its defaults stand.
  // The width leaves room for the five buttons in a row.
  if (m_buttonWidth) {
    info->ptMinTrackSize.x = 5 * m_buttonWidth + REPLACE_MIN_TRACK_EXTRA;
    info->ptMinTrackSize.y = REPLACE_MIN_TRACK_HEIGHT;
  }
}

// The placement is read while the window still exists, and goes to the section OnInitDialog
// restores it from.
void CDAXRNReplaceDialog::OnDestroy() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (GetWindowPlacement(&placement)) SaveWindowPlacement(placement, DAXR_SETTINGS_SECTION);
  CDialog::OnDestroy();
}
