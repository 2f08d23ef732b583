// The box service: the built-in one shows a QMessageBox (or Qt's file and font dialogs)
// on a display and, without one, writes the request to standard error and takes the
// box's default button or Cancel. Message boxes are asked for here.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "afxbox.h"
#include "dialog_window.h"
#include "win/text.h"
#include "window_record.h"

// Answers message box, file and font dialog requests through one replaceable service. MessageBoxW
// packs its arguments into a request, moves to the GUI thread and asks the service current at that
// moment: the one set by AfxSetBoxService, or else the built-in one. The built-in service checks
// NoDisplay first and then either runs a Qt dialog or logs to standard error and answers at once,
// so a run without a display does not wait for a user. The button table drives the buttons shown,
// the default and the translation of the result.
std::optional<std::u16string> ShowQtFileDialog(const FileDialogRequest& request);
std::optional<FontChoice> ShowQtFontDialog(const FontDialogRequest& request);

namespace {

// Buttons of each MB_ type, in order; the default button is picked by MB_DEFBUTTONn.
struct BoxButtons {
  UINT type;
  // Unused places are 0 and come last; loops over the ids skip them.
  int ids[3];
};
constexpr BoxButtons kButtons[] = {
    {MB_OK, {IDOK, 0, 0}},
    {MB_OKCANCEL, {IDOK, IDCANCEL, 0}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
    {MB_YESNO, {IDYES, IDNO, 0}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL, 0}},
};

const BoxButtons& ButtonsOf(UINT type) {
  for (const BoxButtons& b : kButtons) {
    if (b.type == (type & MB_TYPEMASK)) return b;
  }
  // An unlisted type is treated as MB_OK, so that row has to stay first.
  return kButtons[0];
}

int DefaultAnswer(UINT type) {
  const BoxButtons& buttons = ButtonsOf(type);
  // MB_DEFBUTTON2 is 0x100 and gives index 1, which for MB_YESNO is IDNO. MB_DEFBUTTON3 gives
  // index 2, an empty place there, so the first button, IDYES, is used.
  int which = (int)((type & MB_DEFMASK) >> 8);
  return buttons.ids[which] ? buttons.ids[which] : buttons.ids[0];
}

QMessageBox::StandardButton QtButton(int id) {
  switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    default: return QMessageBox::No;
  }
}

QMessageBox::Icon QtIcon(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Without an application object no Qt dialog can run, so that is tested before the platform is
// asked.
bool NoDisplay() { return !QCoreApplication::instance() || IsOffscreen(); }

class BuiltInBoxes : public IBoxService {
 public:
  std::optional<std::u16string> ShowFileDialog(const FileDialogRequest& request) override {
    if (!NoDisplay()) return ShowQtFileDialog(request);
    std::fprintf(stderr, "[file dialog] %s: cancelled, no display\n", win::ToUtf8(request.title).c_str());
    return std::nullopt;
  }

  std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request) override {
    if (!NoDisplay()) return ShowQtFontDialog(request);
    std::fprintf(stderr, "[font dialog] cancelled, no display\n");
    return std::nullopt;
  }

  int ShowMessageBox(const BoxRequest& request) override {
    if (NoDisplay()) {
      std::fprintf(stderr, "[box] %s: %s\n", win::ToUtf8(request.caption).c_str(), win::ToUtf8(request.text).c_str());
      return DefaultAnswer(request.type);
    }
    WindowRecord* owner = FindWindowRecord(request.owner);
    // Starts with no buttons, since the loop below adds those of the type. An unknown owner leaves
    // the box without a parent.
    QMessageBox box(QtIcon(request.type), ToQt(request.caption), ToQt(request.text), QMessageBox::NoButton,
                    owner ? owner->widget.data() : nullptr);
    const BoxButtons& buttons = ButtonsOf(request.type);
    for (int id : buttons.ids) {
      if (id) box.addButton(QtButton(id));
    }
    box.setDefaultButton(QtButton(DefaultAnswer(request.type)));
    if (request.type & (MB_SYSTEMMODAL | MB_TOPMOST)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Blocks in a nested event loop, so other window messages can be handled while the box is
    // open.
    int chosen = box.exec();
    for (int id : buttons.ids) {
      // The result is a Qt button value; mapping each id forward again finds the Win32 one without
      // a second table.
      if (id && QtButton(id) == chosen) return id;
    }
    // Reached when the result matches none of the type's buttons: a plain OK box still answers
    // IDOK, others IDCANCEL.
    return (request.type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
  }
};

BuiltInBoxes g_builtIn;
IBoxService* g_service = nullptr;

}  // namespace

// The pointer is kept, not owned, so the service must outlive its use here. Null brings the
// built-in service back.
void AfxSetBoxService(IBoxService* service) { g_service = service; }

IBoxService* AfxGetBoxService() { return g_service ? g_service : &g_builtIn; }

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  BoxRequest request{owner, text ? text : u"", caption ? caption : u"Error", type};
  // Boxes asked for on another thread are shown by the GUI thread.
  int answer = 0;
  // The lambda writes to locals by reference and answer is read right after, so this relies on the
  // call finishing before it returns.
  RunOnGuiThread([&] {
    StartDriverScript();
    // Looked up after the script start, so a service set during that call already gets this box.
    answer = AfxGetBoxService()->ShowMessageBox(request);
  });
  return answer;
}

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) { return MessageBoxW(owner, text, caption, type); }

BOOL MessageBeep(UINT) {
  if (QCoreApplication::instance() && !IsOffscreen()) QApplication::beep();
  return TRUE;
}
