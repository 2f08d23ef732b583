// The table of window classes: the built-in controls, the dialog class, and plain
// windows (any other class name, painted through WM_PAINT).
#include <QPaintEvent>
#include <deque>

#include "paint_bridge.h"
#include "win/text.h"
#include "window_record.h"

namespace {

// A plain window: its client area is painted by its owner code through WM_PAINT.
class PlainWidget : public QWidget {
 public:
  PlainWidget(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd) {}

 protected:
  void paintEvent(QPaintEvent*) override { SendPaintMessages(this, m_hwnd); }

 private:
  HWND m_hwnd;
};

}  // namespace

QWidget* CreatePlainWidget(WindowRecord& record, QWidget* parent) { return new PlainWidget(record.hwnd, parent); }

namespace {

std::deque<WindowClass>& PlainClasses() {
  static std::deque<WindowClass> classes;
  return classes;
}

}  // namespace

const WindowClass* FindWindowClass(const std::u16string& name) {
  static const WindowClass* builtIn[] = {&ButtonClass(), &StaticClass(),   &EditClass(),  &ComboBoxClass(),
                                         &ListBoxClass(), &ProgressClass(), &DialogClass(),
                                         &ListViewClass(), &HeaderClass(), &TreeViewClass(),
                                         &ToolTipClass(), &TabClass(), &ToolBarClass(),
                                         &ScintillaClass()};
  for (const WindowClass* cls : builtIn) {
    if (win::EqualsNoCase(cls->name, name)) return cls;
  }
  for (const WindowClass& cls : PlainClasses()) {
    if (win::EqualsNoCase(cls.name, name)) return &cls;
  }
  PlainClasses().push_back(WindowClass{name, &DefWindowProc, &CreatePlainWidget, nullptr, 0, 0});
  return &PlainClasses().back();
}

// Class names are unique without regard to case (FindWindowClass keeps one per name), so the
// record's own class name answers without a look-up.
bool ClassIs(const WindowRecord& record, const char16_t* name) {
  return record.cls && win::EqualsNoCase(record.cls->name, name);
}
