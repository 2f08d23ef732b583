// The driver of a process that starts source control on orders.nsf as a new user would,
// the flow chosen by $NOLVA_SCRIPT_FLOW:
// - "daily" (the database under control since its baseline): a form and a view checked
//   out, the form changed and saved, both checked in with a comment, the form's history
//   looked at and compared with the previous version, a version made and the change report
//   from the baseline to it written;
// - "first use" (a database not under control yet): the offer to watch it accepted, the
//   configuration given a new log database, the baseline's comment and version dialogs
//   confirmed, and the form checked out in the window.
// - "unusable configuration" (the settings name nothere.nsf): the window says which
//   configuration database cannot be used and why, and opens without source control;
// - "log missing" (the form checked out and changed, its log database gone): the check-in
//   says which log database cannot be used and why;
// - "japanese" (the form checked out with a Japanese comment): the list and the comment
//   dialog draw the comment's characters, not empty boxes.
// All end with Exit. What was wrong goes to the file $NOLVA_SCRIPT_REPORT ("" when all was
// as expected); pictures of the window (as it first opens, in either view) and of the
// history to $NOLVA_SCRIPT_PICTURES.
#include <fstream>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "compare/maindialog/MainDialogIds.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/elements/ElementColumns.h"
#include "nolva/mainwindow/MainWindowIds.h"
#include "rivov/rivov.h"
#include "win/api.h"

namespace {

bool g_reported = false;

// The question with "to all" answers, as the platform's boxes number it.
constexpr UINT IDD_UNCHANGED_QUESTION = 510;

CScriptedDriver& Driver() {
  static CScriptedDriver driver;
  return driver;
}

// The comment dialog answered with `comment`.
void ExpectComment(const char16_t* comment) {
  Driver().ExpectDialog(IDD_NOLVA_COMMENT, [comment](CDialogHandle& d) {
    d.Type(IDC_NOLVA_COMMENT, comment);
    d.Click(IDOK);
  });
}

// The element rows: the library's own, read through the list's item data.
int RowOf(CDialogHandle& main, const std::u16string& name) {
  const int rows = static_cast<int>(SendMessage(main.Item(IDC_NOLVA_ELEMENT_LIST), LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    const std::u16string text = main.CellText(IDC_NOLVA_ELEMENT_LIST, row, 0);
    if (text == name || text == name + u" *") return row;
  }
  return -1;
}

// Selects the named rows as the user does: a click, then clicks with Ctrl.
std::string Select(CDialogHandle& main, const std::vector<std::u16string>& names) {
  std::string problems;
  for (size_t at = 0; at < names.size(); ++at) {
    const int row = RowOf(main, names[at]);
    if (row < 0 || !main.ClickCell(IDC_NOLVA_ELEMENT_LIST, row, 0, at > 0))
      problems += "the list lacks " + std::string(names[at].begin(), names[at].end()) + "\n";
  }
  return problems;
}

// The form the list shows changed as its designer would: found by its name, an item
// more, saved.
std::string ChangeForm(CDialogHandle& main) {
  if (RowOf(main, u"Order") < 0) return "the list lacks the form\n";
  DBHANDLE db = NULLHANDLE;
  NOTEHANDLE note = NULLHANDLE;
  if (DbOpenByPath("orders.nsf", &db) != NOERROR) return "orders.nsf does not open\n";
  std::string problems;
  NOTEID form = 0;
  if (DesignNoteFind(db, "Order", NOTE_CLASS_FORM, &form) == NOERROR && NoteOpenById(db, form, 0, &note) == NOERROR) {
    ItemSetText(note, "Revision", "2", 1);
    if (NoteSave(note, 0) != NOERROR) problems += "the form's save was refused\n";
    NoteClose(note);
  } else {
    problems += "the form does not open\n";
  }
  DbClose(db);
  return problems;
}

// Every category of the tree opened, as the user opens them with their buttons.
void ExpandCategories(CDialogHandle& main) {
  for (HTREEITEM root : main.TreeChildren(IDC_NOLVA_ELEMENT_TREE, nullptr))
    for (HTREEITEM category : main.TreeChildren(IDC_NOLVA_ELEMENT_TREE, root))
      main.ClickTreeItem(IDC_NOLVA_ELEMENT_TREE, category, CDialogHandle::TreePart::Button);
}

std::string Command(CDialogHandle& main, UINT command, const char* what) {
  return main.ChooseMenuCommand(command) ? "" : std::string(what) + " failed\n";
}

// The script's end: what went wrong reported, and the window left.
void Finish(CDialogHandle& main, std::string problems) {
  g_reported = true;
  problems += Driver().Finish();
  std::ofstream(DriverScriptSetting("NOLVA_SCRIPT_REPORT")) << problems;
  main.ChooseMenuCommand(ID_NOLVA_EXIT);
}

void WorkInTheWindow(CDialogHandle& main) {
  const std::string pictures = DriverScriptSetting("NOLVA_SCRIPT_PICTURES");
  // The window as it first opens, in either view.
  main.Screenshot(pictures + "/nolva_krvrun_first_list.png");
  std::string problems = Command(main, ID_NOLVA_CATEGORIZED_VIEW, "Categorized view");
  ExpandCategories(main);
  main.Screenshot(pictures + "/nolva_krvrun_first_tree.png");
  problems += Command(main, ID_NOLVA_CATEGORIZED_VIEW, "List view");
  problems += Select(main, {u"Order", u"All Orders"});
  ExpectComment(u"Adding the revision");
  problems += Command(main, ID_NOLVA_CHECK_OUT, "Check Out");
  problems += ChangeForm(main);
  problems += Command(main, ID_NOLVA_REFRESH, "Refresh");
  if (RowOf(main, u"Order *") < 0 && main.CellText(IDC_NOLVA_ELEMENT_LIST, RowOf(main, u"Order"), 0) != u"Order *")
    problems += "the changed form is not marked\n";
  main.Screenshot(pictures + "/nolva_krvrun_checked_out.png");

  // The view, unchanged, is checked in with a new copy too.
  ExpectComment(u"Revision 2 of the order form");
  Driver().ExpectDialog(IDD_UNCHANGED_QUESTION, [](CDialogHandle& question) { question.Click(IDYES); });
  problems += Command(main, ID_NOLVA_CHECK_IN, "Check In");

  problems += Select(main, {u"Order"});
  Driver().ExpectDialog(IDD_NOLVA_HISTORY, [pictures](CDialogHandle& history) {
    history.Screenshot(pictures + "/nolva_krvrun_history.png");
    history.ClickCell(IDC_NOLVA_LIST, 0, 0);
    Driver().ExpectDialog(IDD_DIFF_MAIN, [](CDialogHandle& compare) { compare.Click(IDOK); });
    history.Click(IDC_NOLVA_VARIX);
    history.Click(IDCANCEL);
  });
  problems += Command(main, ID_NOLVA_HISTORY, "History");

  ExpectComment(u"First release");
  Driver().ExpectDialog(IDD_NOLVA_VERSION, [](CDialogHandle& d) {
    d.Type(IDC_NOLVA_VERSION_LABEL, u"V1");
    d.Click(IDOK);
  });
  problems += Command(main, ID_NOLVA_MAKE_VERSION, "Make Version");

  Driver().ExpectDialog(IDD_NOLVA_CHANGE_REPORT, [](CDialogHandle& d) {
    d.SelectText(IDC_NOLVA_REPORT_UP_TO, u"V1");
    d.SelectText(IDC_NOLVA_REPORT_FROM, u"BASELINE");
    d.Type(IDC_NOLVA_REPORT_PATH, u"changes.nsf");
    Driver().ExpectBox(IDYES, u"The database does not exist.");
    Driver().ExpectDialog(IDD_NOLVA_NEW_DB, [](CDialogHandle& title) { title.Click(IDOK); });
    Driver().ExpectBox(IDOK, u"The report has been successfully created in");
    d.Click(IDOK);
  });
  problems += Command(main, ID_NOLVA_CHANGE_REPORT, "Create Change Report");
  main.Screenshot(pictures + "/nolva_krvrun_done.png");
  Finish(main, problems);
}

// The first use, before the window: watching accepted, the configuration's new log made,
// the baseline's comment (given already) and version confirmed.
void PutUnderControl() {
  Driver().ExpectBox(IDYES, u"Nolva! has not been configured to watch Orders.");
  Driver().ExpectDialog(IDD_NOLVA_CONFIG, [](CDialogHandle& d) {
    d.Type(IDC_NOLVA_CONFIG_LOG_PATH, u"nolvalog.nsf");
    d.Screenshot(DriverScriptSetting("NOLVA_SCRIPT_PICTURES") + "/nolva_first_use_config.png");
    d.Click(IDOK);
  });
  Driver().ExpectBox(IDYES, u"The specified log database does not exist.");
  Driver().ExpectDialog(IDD_NOLVA_NEW_DB, [](CDialogHandle& title) { title.Click(IDOK); });
  Driver().ExpectDialog(IDD_NOLVA_COMMENT, [](CDialogHandle& d) {
    if (d.Text(IDC_NOLVA_COMMENT) != u"Baseline") Driver().RecordFailure("the baseline's comment is not offered");
    d.Click(IDOK);
  });
  Driver().ExpectDialog(IDD_NOLVA_VERSION, [](CDialogHandle& d) { d.Click(IDOK); });
}

// The first check-out in the window opened on the database just put under control.
void CheckOutFirst(CDialogHandle& main) {
  std::string problems = Select(main, {u"Order"});
  ExpectComment(u"The first change");
  problems += Command(main, ID_NOLVA_CHECK_OUT, "Check Out");
  const int row = RowOf(main, u"Order");
  if (row < 0 || main.CellText(IDC_NOLVA_ELEMENT_LIST, row, ELEMENT_COLUMN_OWNER).empty())
    problems += "the form is not shown checked out\n";
  main.Screenshot(DriverScriptSetting("NOLVA_SCRIPT_PICTURES") + "/nolva_first_use_checked_out.png");
  Finish(main, problems);
}

// The window opened although the configuration database the settings name cannot be used,
// the user having declined to edit its location.
void WithUnusableConfiguration() {
  Driver().ExpectBox(IDNO, u"Nolva!: The configuration database nothere.nsf cannot be used: File does not exist");
  Driver().ExpectDialog(IDD_NOLVA_MAIN, [](CDialogHandle& main) {
    main.Screenshot(DriverScriptSetting("NOLVA_SCRIPT_PICTURES") + "/nolva_unusable_configuration.png");
    Finish(main, RowOf(main, u"Order") < 0 ? "the list lacks the form\n" : "");
  });
}

// The check-in of the changed form, told which log database cannot be used.
void CheckInWithoutLog(CDialogHandle& main) {
  std::string problems = Select(main, {u"Order"});
  Driver().ExpectBox(IDOK, u"Nolva!: The log database nolvalog.nsf cannot be used: The Nolva! log database does not "
                           u"exist.");
  problems += Command(main, ID_NOLVA_CHECK_IN, "Check In");
  main.Screenshot(DriverScriptSetting("NOLVA_SCRIPT_PICTURES") + "/nolva_log_missing.png");
  Finish(main, problems);
}

// How a character comes out in a font: the pixels of it drawn alone. Characters the font
// system cannot draw all come out as the same empty box.
std::string GlyphPicture(HFONT font, char16_t character) {
  constexpr int SIZE = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, SIZE, SIZE);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  PatBlt(dc, 0, 0, SIZE, SIZE, WHITENESS);
  TextOutW(dc, 2, 2, reinterpret_cast<LPCWSTR>(&character), 1);
  std::string picture;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) picture += GetPixel(dc, x, y) == RGB(255, 255, 255) ? '.' : '#';
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return picture;
}

// The Japanese comment in the list and in the comment dialog, its characters drawn.
void ShowJapaneseComment(CDialogHandle& main) {
  const std::string pictures = DriverScriptSetting("NOLVA_SCRIPT_PICTURES");
  const std::u16string comment = u"顧客欄を追加";
  std::string problems = Select(main, {u"Order"});
  const int row = RowOf(main, u"Order");
  if (row < 0 || main.CellText(IDC_NOLVA_ELEMENT_LIST, row, ELEMENT_COLUMN_COMMENT) != comment)
    problems += "the list does not show the comment\n";
  const auto font = reinterpret_cast<HFONT>(SendMessage(main.Item(IDC_NOLVA_ELEMENT_LIST), WM_GETFONT, 0, 0));
  if (GlyphPicture(font, comment[0]) == GlyphPicture(font, comment[1]))
    problems += "the list's font draws the comment's characters as empty boxes\n";
  main.Screenshot(pictures + "/nolva_japanese_comment.png");
  Driver().ExpectDialog(IDD_NOLVA_COMMENT, [pictures](CDialogHandle& d) {
    if (d.Text(IDC_NOLVA_COMMENT) != u"顧客欄を追加") Driver().RecordFailure("the dialog does not show the comment");
    d.Screenshot(pictures + "/nolva_japanese_comment_dialog.png");
    d.Click(IDCANCEL);
  });
  problems += Command(main, ID_NOLVA_CHECK_OUT_COMMENT, "Check Out Comment");
  Finish(main, problems);
}

// A run that never reached the window says what happened instead.
void ReportUnreachedWindow() {
  if (!g_reported) std::ofstream(DriverScriptSetting("NOLVA_SCRIPT_REPORT")) << "the window never opened\n" << Driver().Finish();
}

}  // namespace

extern "C" WIN_EXPORT void MfcDriverScriptStart() {
  const std::string flow = DriverScriptSetting("NOLVA_SCRIPT_FLOW");
  if (flow == "first use") {
    PutUnderControl();
    Driver().ExpectDialog(IDD_NOLVA_MAIN, CheckOutFirst);
  } else if (flow == "unusable configuration") {
    WithUnusableConfiguration();
  } else if (flow == "log missing") {
    Driver().ExpectDialog(IDD_NOLVA_MAIN, CheckInWithoutLog);
  } else if (flow == "japanese") {
    Driver().ExpectDialog(IDD_NOLVA_MAIN, ShowJapaneseComment);
  } else {
    Driver().ExpectDialog(IDD_NOLVA_MAIN, WorkInTheWindow);
  }
  std::atexit(ReportUnreachedWindow);
}
