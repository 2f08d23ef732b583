// The BUTTON class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons. A click (mouse, BM_CLICK or the driver) runs one routine that updates the
// check state and notifies the parent.
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <type_traits>

#include "paint_bridge.h"
#include "window_record.h"

namespace {

struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
};

UINT Kind(const WindowRecord& record) { return record.style & BS_TYPEMASK; }
bool IsCheckKind(UINT kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE; }
bool IsRadioKind(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// An owner-drawn button: its owner paints it through WM_DRAWITEM.
class OwnerDrawButton : public QPushButton {
 public:
  OwnerDrawButton(HWND hwnd, QWidget* parent) : QPushButton(parent), m_hwnd(hwnd) {}

 protected:
  void paintEvent(QPaintEvent*) override { SendDrawWholeItem(this, m_hwnd, ODT_BUTTON, isDown() ? ODS_SELECTED : 0); }

 private:
  HWND m_hwnd;
};

// A group box drawn as the dialogs it serves were laid out for: an etched frame whose top
// line runs through the middle of the title, the title on the dialog's background from a
// little inside the left edge. (The widget style would draw the frame below the title,
// over controls placed just under it.)
class FrameGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int top = metrics.height() / 2;
    const QRect frame(0, top, width() - 2, height() - top - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    if (title().isEmpty()) return;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    const QRect text = metrics.boundingRect(QRect(kTitleLeft, 0, width(), metrics.height()), flags, title());
    painter.fillRect(text.adjusted(-kTitlePadding, 0, kTitlePadding, 0), palette().window());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, flags, title());
  }

 private:
  // Where the title starts and the gap in the frame's line either side of it, in pixels.
  static constexpr int kTitleLeft = 9;
  static constexpr int kTitlePadding = 2;
};

// The text cut into lines no wider than `width` at blanks; a word wider than that keeps a
// line of its own.
QString WrapText(const QString& text, const QFontMetrics& metrics, int width) {
  QString wrapped, line;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + u' ' + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      wrapped += line + u'\n';
      line = word;
    } else {
      line = longer;
    }
  }
  return wrapped + line;
}

// A check box or radio button of style BS_MULTILINE: its text wraps to the width beside
// the indicator, again whenever the button is resized.
class TextWrapping {
 public:
  virtual ~TextWrapping() = default;
  virtual void SetFullText(const QString& text) = 0;
};

template <class Base>
class WrappingButton : public Base, public TextWrapping {
 public:
  using Base::Base;
  void SetFullText(const QString& text) override {
    m_text = text;
    Rewrap();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    Base::resizeEvent(event);
    Rewrap();
  }

 private:
  void Rewrap() {
    QStyleOptionButton option;
    this->initStyleOption(&option);
    constexpr QStyle::SubElement contents =
        std::is_same_v<Base, QCheckBox> ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    this->setText(WrapText(m_text, this->fontMetrics(), this->style()->subElementRect(contents, &option, this).width()));
  }
  QString m_text;
};

void ClickButton(HWND hwnd);

QWidget* CreateButtonWidget(WindowRecord& record, QWidget* parent) {
  record.state = std::make_unique<ButtonState>();
  UINT kind = Kind(record);
  QAbstractButton* button = nullptr;
  if (kind == BS_GROUPBOX) {
    auto* box = new FrameGroupBox(parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
  }
  if (kind == BS_OWNERDRAW) {
    button = new OwnerDrawButton(record.hwnd, parent);
  } else if (IsCheckKind(kind)) {
    auto* check = (record.style & BS_MULTILINE) ? new WrappingButton<QCheckBox>(parent) : new QCheckBox(parent);
    check->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
    button = check;
  } else if (IsRadioKind(kind)) {
    auto* radio = (record.style & BS_MULTILINE) ? new WrappingButton<QRadioButton>(parent) : new QRadioButton(parent);
    radio->setAutoExclusive(false);
    button = radio;
  } else {
    auto* push = new QPushButton(parent);
    push->setAutoDefault(false);
    button = push;
  }
  HWND hwnd = record.hwnd;
  QObject::connect(button, &QAbstractButton::clicked, [hwnd] { ClickButton(hwnd); });
  return button;
}

void SyncButton(WindowRecord& record) {
  auto* state = record.State<ButtonState>();
  if (auto* box = qobject_cast<QGroupBox*>(record.widget)) {
    box->setTitle(MnemonicToQt(record.text, false));
    return;
  }
  auto* button = qobject_cast<QAbstractButton*>(record.widget);
  if (!button) return;
  QSignalBlocker block(button);
  if (auto* wrapping = dynamic_cast<TextWrapping*>(button))
    wrapping->SetFullText(MnemonicToQt(record.text, true));
  else
    button->setText(MnemonicToQt(record.text, true));
  if (auto* check = qobject_cast<QCheckBox*>(button)) {
    check->setCheckState(state->check == BST_CHECKED ? Qt::Checked
                         : state->check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                             : Qt::Unchecked);
  } else if (qobject_cast<QRadioButton*>(button)) {
    button->setCheckable(true);
    button->setChecked(state->check == BST_CHECKED);
  } else if (auto* push = qobject_cast<QPushButton*>(button)) {
    push->setDefault(Kind(record) == BS_DEFPUSHBUTTON);
    push->setDown(state->pushed);
  }
}

// An automatic radio button unchecks the other automatic radio buttons of its group.
void UncheckGroupSiblings(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
       other = GetNextDlgGroupItem(parent, other, FALSE)) {
    WindowRecord* r = FindWindowRecord(other);
    if (r && ClassIs(*r, u"BUTTON") && Kind(*r) == BS_AUTORADIOBUTTON) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void ClickButton(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || (record->style & WS_DISABLED)) return;
  auto* state = record->State<ButtonState>();
  switch (Kind(*record)) {
    case BS_AUTOCHECKBOX:
      SendMessage(hwnd, BM_SETCHECK, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTO3STATE:
      SendMessage(hwnd, BM_SETCHECK, (state->check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      UncheckGroupSiblings(hwnd);
      break;
    default:
      SyncWidget(hwnd);  // a manual check box keeps its state until the owner sets it
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  auto* state = record->State<ButtonState>();
  switch (message) {
    case BM_GETCHECK:
      return state->check;
    case BM_SETCHECK:
      state->check = (UINT)wParam & 3;
      SyncWidget(hwnd);
      return 0;
    case BM_GETSTATE:
      return state->check | (state->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
      state->pushed = wParam != 0;
      SyncWidget(hwnd);
      return 0;
    case BM_SETSTYLE:
      record->style = (record->style & ~0xFFFFu) | (DWORD)(wParam & 0xFFFF);
      SyncWidget(hwnd);
      return 0;
    case BM_CLICK:
      ClickButton(hwnd);
      return 0;
    case WM_GETDLGCODE: {
      UINT kind = Kind(*record);
      if (kind == BS_DEFPUSHBUTTON) return DLGC_DEFPUSHBUTTON;
      if (kind <= BS_PUSHBUTTON || kind == BS_OWNERDRAW) return DLGC_UNDEFPUSHBUTTON;
      return IsRadioKind(kind) ? DLGC_RADIOBUTTON : DLGC_BUTTON;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

const WindowClass& ButtonClass() {
  static const WindowClass cls{u"BUTTON", &ButtonProc, &CreateButtonWidget, &SyncButton, 0, 0};
  return cls;
}
