// The common dialog calls: the caller's record becomes a request to the box service (on
// the GUI thread) and the answer is written back into it. A Cancel leaves the record as
// it was; a failure says why through CommDlgExtendedError.
#include <cmath>

#include "afxbox.h"
#include "commdlg.h"
#include "dialog_window.h"
#include "window_record.h"

namespace {

// Screen resolution of the layer, for point sizes.
constexpr double kDotsPerInch = 96.0;
// The record's offsets are 16-bit, so longer paths cannot be described.
constexpr size_t kMaxPathUnits = 0xFFFF;

thread_local DWORD t_lastError = 0;

std::u16string TextOrEmpty(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

// The NUL-terminated text of a buffer of `units`, cut at its end when it has no NUL.
std::u16string BufferText(LPCWSTR buffer, size_t units) {
  size_t length = 0;
  while (length < units && buffer[length]) ++length;
  return std::u16string(buffer, length);
}

// The filter list: description and patterns, each NUL-terminated, until an empty
// description (or a description without patterns).
std::vector<std::pair<std::u16string, std::u16string>> FilterPairs(LPCWSTR filter) {
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  while (filter && *filter) {
    std::u16string description = filter;
    filter += description.size() + 1;
    if (!*filter) break;
    std::u16string patterns = filter;
    filter += patterns.size() + 1;
    pairs.emplace_back(std::move(description), std::move(patterns));
  }
  return pairs;
}

// The default extension without the dot some callers give it.
std::u16string BareExtension(LPCWSTR extension) {
  std::u16string given = TextOrEmpty(extension);
  size_t start = given.find_first_not_of(u'.');
  return start == std::u16string::npos ? std::u16string() : given.substr(start);
}

size_t FileNameStart(const std::u16string& path) {
  size_t separator = path.find_last_of(u"/\\");
  return separator == std::u16string::npos ? 0 : separator + 1;
}

// The chosen path with the default extension added when its file name has none.
std::u16string WithDefaultExtension(const std::u16string& path, const std::u16string& extension) {
  if (extension.empty() || path.find(u'.', FileNameStart(path)) != std::u16string::npos) return path;
  return path + u"." + extension;
}

BOOL AskForFile(LPOPENFILENAMEW record, bool open) {
  t_lastError = 0;
  if (!record || record->lStructSize != sizeof(OPENFILENAMEW) || !record->lpstrFile || !record->nMaxFile) {
    t_lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  FileDialogRequest request{record->hwndOwner,
                            open,
                            TextOrEmpty(record->lpstrTitle),
                            FilterPairs(record->lpstrFilter),
                            record->nFilterIndex ? (int)record->nFilterIndex - 1 : 0,
                            BareExtension(record->lpstrDefExt),
                            BufferText(record->lpstrFile, record->nMaxFile),
                            TextOrEmpty(record->lpstrInitialDir),
                            record->Flags};
  std::optional<std::u16string> answer;
  RunOnGuiThread([&] {
    StartDriverScript();
    answer = AfxGetBoxService()->ShowFileDialog(request);
  });
  if (!answer) return FALSE;
  std::u16string path = WithDefaultExtension(*answer, request.defaultExtension);
  if (path.size() >= record->nMaxFile || path.size() > kMaxPathUnits) {
    t_lastError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  CopyText(path, record->lpstrFile, (int)record->nMaxFile);
  size_t nameStart = FileNameStart(path);
  size_t dot = path.rfind(u'.');
  record->nFileOffset = (WORD)nameStart;
  record->nFileExtension = dot != std::u16string::npos && dot >= nameStart ? (WORD)(dot + 1) : 0;
  if (record->lpstrFileTitle && record->nMaxFileTitle) CopyText(path.substr(nameStart), record->lpstrFileTitle, (int)record->nMaxFileTitle);
  return TRUE;
}

// A LOGFONT height (negative: the characters' height; positive: the cell's) in tenths of
// a point, and back.
int TenthsOfPoint(LONG height) { return (int)std::lround(std::abs(height) * 720.0 / kDotsPerInch); }
LONG HeightOfTenths(int tenths) { return -(LONG)std::lround(tenths * kDotsPerInch / 720.0); }

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW record) { return AskForFile(record, true); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW record) { return AskForFile(record, false); }

BOOL ChooseFontW(LPCHOOSEFONTW record) {
  t_lastError = 0;
  if (!record || record->lStructSize != sizeof(CHOOSEFONTW) || !record->lpLogFont) {
    t_lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  FontDialogRequest request{record->hwndOwner, (record->Flags & CF_INITTOLOGFONTSTRUCT) ? *record->lpLogFont : LOGFONTW{},
                            record->rgbColors, record->Flags, record->nSizeMin, record->nSizeMax};
  std::optional<FontChoice> answer;
  RunOnGuiThread([&] {
    StartDriverScript();
    answer = AfxGetBoxService()->ShowFontDialog(request);
  });
  if (!answer) return FALSE;
  LOGFONTW font = answer->font;
  int tenths = TenthsOfPoint(font.lfHeight);
  // The dialog offers only sizes inside the limits.
  if ((record->Flags & CF_LIMITSIZE) && record->nSizeMin <= record->nSizeMax) {
    int limited = std::clamp(tenths, record->nSizeMin * 10, record->nSizeMax * 10);
    if (limited != tenths) font.lfHeight = HeightOfTenths(tenths = limited);
  }
  *record->lpLogFont = font;
  record->iPointSize = tenths;
  if (record->Flags & CF_EFFECTS) record->rgbColors = answer->color;
  return TRUE;
}

DWORD CommDlgExtendedError() { return t_lastError; }
