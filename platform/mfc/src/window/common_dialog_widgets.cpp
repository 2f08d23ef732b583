// The common dialogs shown on a display: Qt's file and font dialogs, their answers mapped
// back to a path and to a LOGFONT.
#include <QFileDialog>
#include <QFontDialog>
#include <cmath>

#include "afxbox.h"
#include "commdlg.h"
#include "gdiqt.h"
#include "window_record.h"

namespace {

// Screen resolution of the layer, for point sizes.
constexpr double kDotsPerInch = 96.0;

QWidget* OwnerWidget(HWND owner) {
  WindowRecord* record = FindWindowRecord(owner);
  return record ? record->widget.data() : nullptr;
}

// "Databases" with "*.nsf;*.ntf" becomes "Databases (*.nsf *.ntf)".
QString QtFilter(const std::pair<std::u16string, std::u16string>& filter) {
  QString patterns = ToQt(filter.second);
  patterns.replace(QChar(';'), QChar(' '));
  return ToQt(filter.first) + QStringLiteral(" (") + patterns + QStringLiteral(")");
}

// The face, size and effects of a Qt font written over a LOGFONT; the character set and
// pitch stay as they were.
void WriteLogFont(const QFont& font, LOGFONTW& out) {
  std::u16string face = FromQt(font.family()).substr(0, LF_FACESIZE - 1);
  std::fill(std::begin(out.lfFaceName), std::end(out.lfFaceName), u'\0');
  std::copy(face.begin(), face.end(), out.lfFaceName);
  out.lfHeight = font.pixelSize() > 0 ? -font.pixelSize() : -(LONG)std::lround(font.pointSizeF() * kDotsPerInch / 72.0);
  out.lfWidth = 0;
  out.lfWeight = font.weight();
  out.lfItalic = font.italic();
  out.lfUnderline = font.underline();
  out.lfStrikeOut = font.strikeOut();
}

}  // namespace

std::optional<std::u16string> ShowQtFileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(OwnerWidget(request.owner), ToQt(request.title), ToQt(request.initialFolder));
  QStringList filters;
  for (const auto& filter : request.filters) filters << QtFilter(filter);
  dialog.setNameFilters(filters);
  if (request.filterIndex >= 0 && request.filterIndex < filters.size()) dialog.selectNameFilter(filters[request.filterIndex]);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  bool mustExist = request.open && (request.flags & OFN_FILEMUSTEXIST);
  dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!(request.flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(ToQt(request.defaultExtension));
  if (!request.initialName.empty()) dialog.selectFile(ToQt(request.initialName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQt(dialog.selectedFiles().first());
}

std::optional<FontChoice> ShowQtFontDialog(const FontDialogRequest& request) {
  QFontDialog dialog(GdiQtFont(request.font), OwnerWidget(request.owner));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  FontChoice choice{request.font, request.color};
  WriteLogFont(dialog.selectedFont(), choice.font);
  return choice;
}
