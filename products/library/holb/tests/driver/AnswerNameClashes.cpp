// On orders.nsf, which has the library's forms Alpha, Beta and Gamma of its own: copying
// Alpha alone asks about its clash in the one-element form of the question (no Skip, no
// "Apply to all elements"), answered Cancel; copying the three asks in the form for
// several, answered Skip for Alpha and Replace with "Apply to all elements" for Beta, so
// Gamma is replaced without a question.
#include "ScriptFlows.h"
#include "ScriptPanes.h"
#include "afxext.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "holb/CHOLBNMainDialog.h"

namespace {

// The question about one element: what it names, and whether it is in the form for
// several elements.
void ExpectClash(CScriptedDriver& driver, const char16_t* element, bool several, const char* picture,
                 std::function<void(CDialogHandle&)> answer) {
  driver.ExpectDialog(IDD_HOLB_NAME_CLASH, [element, several, picture, answer](CDialogHandle& clash) {
    std::string problems;
    if (clash.Text(IDC_HOLB_CLASH_ELEMENT) != element) problems += "the question names another element\n";
    if (clash.IsVisible(IDC_HOLB_CLASH_ALL) != several) problems += "\"Apply to all elements\" shown wrongly\n";
    if (clash.IsEnabled(IDC_HOLB_CLASH_SKIP) != several) problems += "Skip enabled wrongly\n";
    problems += Overlaps(clash);
    if (picture) clash.Screenshot(ScriptPicture(picture));
    if (!problems.empty()) clash.Fail(problems);
    answer(clash);
  });
}

std::string CopyPlain(CDialogHandle& main, const std::vector<std::string>& elements) {
  std::string problems = SelectEntries(main, IDC_HOLB_LIBRARY_PANE, elements);
  problems += SelectEntries(main, IDC_HOLB_DATABASE_PANE, {"Orders (Local)"});
  main.Wait(100);  // the tool bar takes the selection's states on idle time
  if (!main.ClickToolButton(AFX_IDW_TOOLBAR, HOLB_CMD_COPY_PLAIN)) problems += "the copy button failed\n";
  return problems;
}

}  // namespace

std::string AnswerNameClashes(CScriptedDriver& driver, CDialogHandle& main) {
  std::string problems = OpenLibrary(driver, main, u"stdlib.ntf");
  problems += ExpandAll(main, IDC_HOLB_LIBRARY_PANE);

  ExpectClash(driver, u"Form: Alpha", false, "holb_name_clash_one.png",
              [](CDialogHandle& clash) { clash.Click(IDCANCEL); });
  problems += CopyPlain(main, {"Alpha"});

  ExpectClash(driver, u"Form: Alpha", true, "holb_name_clash_several.png",
              [](CDialogHandle& clash) { clash.Click(IDC_HOLB_CLASH_SKIP); });
  ExpectClash(driver, u"Form: Beta", true, nullptr, [](CDialogHandle& clash) {
    clash.Check(IDC_HOLB_CLASH_ALL, BST_CHECKED);
    clash.Click(IDC_HOLB_CLASH_REPLACE);
  });
  problems += CopyPlain(main, {"Alpha", "Beta", "Gamma"});
  return problems;
}
