// The scripted driver's layout check: among the visible controls of a dialog (its child
// pages too), controls that overlap, text that does not fit its control (labels, buttons,
// check boxes, group boxes, the line of an edit box, and whatever a control paints itself:
// list cells and column titles, tree items, owner-drawn items), list columns the list does
// not show whole and pictures painted over text.
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <climits>
#include <cmath>
#include <set>

#include "afxdriver.h"
#include "gdisurface.h"
#include "listview_state.h"
#include "win/text.h"
#include "window_record.h"

namespace {

bool Intersect(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Holds(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}
// Group boxes, tab controls and frame statics (a QFrame that is no label) frame other controls.
bool IsFrame(const WindowRecord& record) {
  const bool frameStatic = record.cls->name == u"STATIC" && qobject_cast<QFrame*>(record.widget) &&
                           !qobject_cast<QLabel*>(record.widget);
  return frameStatic || qobject_cast<QGroupBox*>(record.widget) != nullptr || record.cls->name == WC_TABCONTROLW;
}
// A control as "id (text)"; a list's header, which has no id, as its list's.
std::string Named(const WindowRecord& record) {
  const WindowRecord* parent = record.cls->name == WC_HEADERW ? FindWindowRecord(record.parent) : nullptr;
  if (parent) return Named(*parent) + " header";
  return std::to_string(static_cast<int>(record.id)) + " (" + win::ToUtf8(record.text) + ")";
}

std::vector<const WindowRecord*> ShownChildren(const WindowRecord& window) {
  std::vector<const WindowRecord*> shown;
  for (HWND child : window.children) {
    const WindowRecord* record = FindWindowRecord(child);
    if (record && record->widget && !record->widget->isHidden() && record->Width() > 0 && record->Height() > 0)
      shown.push_back(record);
  }
  return shown;
}

void CollectOverlaps(const WindowRecord& window, std::vector<std::string>& found) {
  const std::vector<const WindowRecord*> shown = ShownChildren(window);
  for (const WindowRecord* record : shown) CollectOverlaps(*record, found);
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const WindowRecord &a = *shown[i], &b = *shown[j];
      if (!Intersect(a.rect, b.rect)) continue;
      if ((IsFrame(a) && Holds(a.rect, b.rect)) || (IsFrame(b) && Holds(b.rect, a.rect))) continue;
      found.push_back(Named(a) + " / " + Named(b));
    }
}

// --- Text that fits ------------------------------------------------------------------

std::string Cut(const WindowRecord& record, const QString& text, int needed, int available, const char* way) {
  return Named(record) + ": \"" + text.toStdString() + "\" needs " + std::to_string(needed) + " px " + way + ", has " +
         std::to_string(available);
}

// A control's text as shown: mnemonic marks gone, "&&" one ampersand.
QString Shown(QString text) {
  text.replace(QStringLiteral("&&"), QChar(1));
  text.remove(QChar(u'&'));
  return text.replace(QChar(1), QChar(u'&'));
}

// Text taking widest x tallest pixels in a box: what is too wide, else what is too tall.
void CheckExtent(const WindowRecord& record, const QString& text, int widest, int tallest, const QRect& box,
                 std::vector<std::string>& found) {
  if (widest > box.width()) found.push_back(Cut(record, text, widest, box.width(), "across"));
  else if (tallest > box.height()) found.push_back(Cut(record, text, tallest, box.height(), "down"));
}

// The height of `lines` lines: a last line counts as shown while its body (down to the
// base line) is inside.
int LinesHeight(const QFontMetrics& metrics, int lines) { return metrics.lineSpacing() * (lines - 1) + metrics.ascent(); }

// Text in lines of its own (no wrapping).
void CheckLines(const WindowRecord& record, const QString& text, const QFontMetrics& metrics, const QRect& box,
                std::vector<std::string>& found) {
  const QStringList lines = text.split(QChar(u'\n'));
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  CheckExtent(record, text, widest, LinesHeight(metrics, static_cast<int>(lines.size())), box, found);
}

void CheckLabel(const WindowRecord& record, const QLabel& label, std::vector<std::string>& found) {
  if (label.text().isEmpty() || !label.pixmap().isNull()) return;
  const QRect box = label.contentsRect();
  const QFontMetrics metrics(label.font());
  if (!label.wordWrap()) return CheckLines(record, label.text(), metrics, box, found);
  const QRect wrapped = metrics.boundingRect(QRect(0, 0, box.width(), INT_MAX / 2), Qt::TextWordWrap | label.alignment(), label.text());
  const int lines = std::max(1, static_cast<int>(std::lround(static_cast<double>(wrapped.height()) / metrics.lineSpacing())));
  CheckExtent(record, label.text(), wrapped.width(), LinesHeight(metrics, lines), box, found);
}

void CheckButton(const WindowRecord& record, const QAbstractButton& button, std::vector<std::string>& found) {
  if (button.text().isEmpty()) return;
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(&button)      ? QStyle::SE_CheckBoxContents
                                      : qobject_cast<const QRadioButton*>(&button) ? QStyle::SE_RadioButtonContents
                                                                                  : QStyle::SE_PushButtonContents;
  CheckLines(record, Shown(button.text()), button.fontMetrics(), button.style()->subElementRect(contents, &option, &button), found);
}

void CheckGroupBox(const WindowRecord& record, const QGroupBox& box, std::vector<std::string>& found) {
  if (box.title().isEmpty()) return;
  QStyleOptionGroupBox option;
  option.initFrom(&box);
  option.text = box.title();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
  // The title keeps the margin on its right that it has on its left.
  const int needed = label.right() + 1 + label.left();
  if (needed > box.width()) found.push_back(Cut(record, Shown(box.title()), needed, box.width(), "across"));
}

// The line of a single-line edit box shows whole down to its base line.
void CheckEdit(const WindowRecord& record, const QLineEdit& edit, std::vector<std::string>& found) {
  const QMargins margins = edit.textMargins();
  const int inner = edit.height() - 2 * edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) -
                    margins.top() - margins.bottom();
  const QFontMetrics metrics(edit.font());
  if (metrics.ascent() > inner) found.push_back(Cut(record, edit.text(), metrics.ascent(), inner, "down"));
}

// What a control paints itself: its texts (with what their rectangles lacked) and its
// pictures, as the drawing layer notes them while the control paints.
struct PaintedText {
  HDC dc;
  RECT box;
  std::u16string text;
  int needed, available;
};
struct PaintedParts {
  std::vector<PaintedText> texts;
  std::vector<GdiDrawnPart> pictures;
};

void NoteDrawnPart(void* context, const GdiDrawnPart& part) {
  auto* parts = static_cast<PaintedParts*>(context);
  if (part.kind == GdiDrawnPart::Picture) parts->pictures.push_back(part);
  else parts->texts.push_back(PaintedText{part.dc, part.box, part.text, part.needed, part.available});
}

// Texts cut by their rectangles (each named once) and pictures painted on a text.
void CheckPainting(const WindowRecord& record, QWidget& control, std::vector<std::string>& found) {
  // A scrolled control paints in its viewport.
  auto* area = qobject_cast<QAbstractScrollArea*>(&control);
  QWidget& widget = area ? *area->viewport() : control;
  PaintedParts parts;
  GdiSetDrawnPartRecorder(&NoteDrawnPart, &parts);
  QPixmap canvas(widget.size());
  widget.render(&canvas, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  GdiSetDrawnPartRecorder(nullptr, nullptr);
  std::set<std::u16string> named;
  for (const PaintedText& text : parts.texts) {
    if (text.needed > text.available && named.insert(text.text).second)
      found.push_back(Cut(record, QString::fromStdU16String(text.text), text.needed, text.available, "across"));
    for (const GdiDrawnPart& picture : parts.pictures)
      if (picture.dc == text.dc && Intersect(picture.box, text.box))
        found.push_back(Named(record) + ": a picture covers \"" + win::ToUtf8(text.text) + "\"");
  }
}

// A list's columns that its client area does not show whole: past its visible width
// (behind the horizontal scroll bar) or scrolled off on the left. A column of no width is
// hidden on purpose.
void CheckListColumns(const WindowRecord& record, std::vector<std::string>& found) {
  const ListViewState* state = ListViewStateOf(record.hwnd);
  if (!state) return;
  RECT client{};
  GetClientRect(record.hwnd, &client);
  const int scrolled = GetScrollPos(record.hwnd, SB_HORZ);
  for (size_t column = 0; column < state->columns.size(); ++column) {
    const ListColumn& shown = state->columns[column];
    const int left = ListColumnLeft(*state, static_cast<int>(column)) - scrolled;
    if (shown.width <= 0 || (left >= 0 && left + shown.width <= client.right)) continue;
    found.push_back(Named(record) + ": column \"" + win::ToUtf8(shown.text) + "\" from " + std::to_string(left) +
                    " to " + std::to_string(left + shown.width) + " px is cut by its list, which shows 0 to " +
                    std::to_string(client.right));
  }
}

void CheckText(const WindowRecord& record, std::vector<std::string>& found) {
  QWidget* widget = record.widget;
  if (auto* label = qobject_cast<QLabel*>(widget)) CheckLabel(record, *label, found);
  else if (auto* box = qobject_cast<QGroupBox*>(widget)) CheckGroupBox(record, *box, found);
  else if (auto* edit = qobject_cast<QLineEdit*>(widget)) CheckEdit(record, *edit, found);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && (record.style & BS_TYPEMASK) != BS_OWNERDRAW)
    CheckButton(record, *button, found);
  else {
    CheckListColumns(record, found);
    CheckPainting(record, *widget, found);
  }
}

void CollectTextFaults(const WindowRecord& window, std::vector<std::string>& found) {
  for (const WindowRecord* record : ShownChildren(window)) {
    CheckText(*record, found);
    CollectTextFaults(*record, found);
  }
}

}  // namespace

std::vector<std::string> CDialogHandle::OverlappingControls() const {
  std::vector<std::string> found;
  if (const WindowRecord* dialog = FindWindowRecord(m_hWnd)) {
    CollectOverlaps(*dialog, found);
    CollectTextFaults(*dialog, found);
  }
  return found;
}
