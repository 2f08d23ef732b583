// The search window's first page driven as a user drives it: the histories, the enabling
// rules, the last run's choices, the database label and view list, a data formula with an
// error and the questions of Replace All.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SearchWindowFixture.h"
#include "StandardErrorCapture.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/string/LmbcsText.h"
#include "design/walks/ViewTitles.h"
#include "dialogs/SearchHistory.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "win/shell.h"

namespace {

// Drives the first page of the search window with typed texts and clicks, and checks its controls,
// the stored settings and the window's result. A test writes settings keys first, since the page
// loads them when it is shown, then calls MakePage and ShowWindow with a script for the user's
// actions. Boxes and dialogs are announced to the driver inside the script, just before the click
// that opens them. Starting a search closes the window with IDOK and stores the choices; a script
// that leaves the window open ends in IDCANCEL.
const std::vector<const char*> kSixFinds = {"alpha", "beta", "gamma", "Delta", "eps", "zeta"};

class SearchWindow : public SearchWindowFixture {};

TEST_F(SearchWindow, HistoriesKeepSixTextsNewestFirst) {
  // The keys hold what is stored before the window opens, shown is what the list offers, and the
  // two vectors at the end are the six keys afterwards, with an empty string for a missing one.
  struct Case {
    const char* name;
    std::vector<const char*> findKeys;  // keys 1..6, nullptr: missing
    const char* typed;                  // nullptr: entry 0 is picked
    int matchCase;
    const char* replacement;
    std::vector<std::string> shown;  // the find list at start
    std::vector<std::string> findAfter;
    std::vector<std::string> replaceAfter;
  };
  // Four rows show the same six entries at the start, and two of them also end with these.
  const std::vector<std::string> six(kSixFinds.begin(), kSixFinds.end());
  const Case cases[] = {
      {"case on: differs from entry 3 only in case, so new", kSixFinds, "delta", 1, "", six,
       {"delta", "alpha", "beta", "gamma", "Delta", "eps"}, {"r1", "r2", "", "", "", ""}},
      {"case off: entry 3 moves to the top as typed", kSixFinds, "delta", 0, "", six,
       {"delta", "alpha", "beta", "gamma", "eps", "zeta"}, {"r1", "r2", "", "", "", ""}},
      {"entry 0 picked and unedited", kSixFinds, nullptr, 1, "", six, six, {"r1", "r2", "", "", "", ""}},
      {"a new text pushes out the sixth; a replacement goes on top", kSixFinds, "omega", 0, "r0", six,
       {"omega", "alpha", "beta", "gamma", "Delta", "eps"}, {"r0", "r1", "r2", "", "", ""}},
      {"a replacement already on top changes nothing", kSixFinds, "alpha", 0, "r1", six, six,
       {"r1", "r2", "", "", "", ""}},
      {"missing keys leave no gap", {"alpha", nullptr, "gamma", nullptr, "eps", nullptr}, "new", 0, "",
       {"alpha", "gamma", "eps"}, {"new", "alpha", "gamma", "eps", "", ""}, {"r1", "r2", "", "", "", ""}},
  };
  // The case option decides when two texts count as the same. With it off, "delta" replaces the
  // stored "Delta" and no entry is lost; with it on, both are kept and "zeta" drops off the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetKey("DAXRLastFile", "");  // each case starts without the last run's choices
    SetKeys(FIND_HISTORY_KEY, c.findKeys);
    // The replace history starts with two entries in each case, so an empty replacement can be
    // seen to add nothing and "r0" to move them down.
    SetKeys(REPLACE_HISTORY_KEY, {"r1", "r2", nullptr, nullptr, nullptr, nullptr});
    MakePage();
    const INT_PTR result = ShowWindow([&](CDialogHandle& d) {
      EXPECT_EQ(Entries(d, IDC_DAXR_FIND_TEXT), c.shown);
      // The history fills the list, but the box itself stays empty because there is no last run to
      // restore.
      EXPECT_EQ(d.Text(IDC_DAXR_FIND_TEXT), u"");
      if (c.typed) {
        d.Type(IDC_DAXR_FIND_TEXT, ToWideString(CKRVString(c.typed)));
      } else {
        // Picking the entry without editing it must leave the order unchanged, even with the case
        // option on.
        d.Select(IDC_DAXR_FIND_TEXT, 0);
      }
      d.Type(IDC_DAXR_REPLACE_TEXT, ToWideString(CKRVString(c.replacement)));
      d.Check(IDC_DAXR_CASE, c.matchCase);
      d.Click(IDC_DAXR_FIND);
    });
    // IDOK shows that Find closed the window; the histories are compared only after that, when
    // they have been written.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Keys(FIND_HISTORY_KEY), c.findAfter);
    EXPECT_EQ(Keys(REPLACE_HISTORY_KEY), c.replaceAfter);
  }
}

// Typing, picking an entry and typing again in both boxes, with their histories, prints nothing.
TEST_F(SearchWindow, TypingInTheBoxesPrintsNothing) {
  SetKey("DAXRLastFile", "");
  SetKeys(FIND_HISTORY_KEY, kSixFinds);
  SetKeys(REPLACE_HISTORY_KEY, {"r1", "r2", nullptr, nullptr, nullptr, nullptr});
  MakePage();
  // The capture starts before the window is shown, so output made while it opens counts as well.
  StandardErrorCapture standardError;
  ShowWindow([&](CDialogHandle& d) {
    for (UINT box : {IDC_DAXR_FIND_TEXT, IDC_DAXR_REPLACE_TEXT}) {
      d.Type(box, u"catalogue");
      // Picking index 1 puts a stored text into the box, "beta" or "r2", so the next typing
      // replaces a picked entry.
      d.Select(box, 1);
      d.Type(box, u"Widget");
      // A single letter after a longer text must stay as typed and not be completed.
      d.Type(box, u"W");
      EXPECT_EQ(d.Text(box), u"W");
    }
  });
  EXPECT_EQ(standardError.Text(), "");
}

// What the page's controls show: enabled (E), disabled (-), hidden (h).
struct ControlStates {
  // The order of these fields matters, because the expected states and StatesOf fill them by
  // position.
  std::string find, findAll, replaceAll, regularExpression, wildcards, recompile, documentControls, formula, view;
  bool operator==(const ControlStates&) const = default;
};
// Lets the test framework print both states in readable form when a step fails.
std::ostream& operator<<(std::ostream& out, const ControlStates& s) {
  return out << s.find << s.findAll << s.replaceAll << " pattern " << s.regularExpression << s.wildcards
             << " recompile " << s.recompile << " documents " << s.documentControls << " formula " << s.formula
             << " view " << s.view;
}

std::string State(const CDialogHandle& d, UINT id) {
  if (!d.IsVisible(id)) return "h";
  return d.IsEnabled(id) ? "E" : "-";
}
std::string Enabled(const CDialogHandle& d, UINT id) { return d.IsEnabled(id) ? "E" : "-"; }

ControlStates StatesOf(const CDialogHandle& d) {
  std::string documents;
  // The five letters follow this order, from the selection control to the view name, so "EEEEE"
  // means that all document controls are enabled.
  for (UINT id : {IDC_DAXR_SELECT_BY, IDC_DAXR_BY_FORMULA, IDC_DAXR_BY_VIEW, IDC_DAXR_DATA_FORMULA, IDC_DAXR_VIEW_NAME})
    documents += Enabled(d, id);
  // Enabling and visibility are separate answers: the formula field can be shown and still be
  // disabled, as it is at the start.
  return {Enabled(d, IDC_DAXR_FIND),
          Enabled(d, IDC_DAXR_FIND_ALL),
          Enabled(d, IDC_DAXR_START_REPLACE_ALL),
          Enabled(d, IDC_DAXR_REGULAR_EXPRESSION),
          Enabled(d, IDC_DAXR_WILDCARDS),
          Enabled(d, IDC_DAXR_RECOMPILE),
          documents,
          d.IsVisible(IDC_DAXR_DATA_FORMULA) ? "shown" : "hidden",
          d.IsVisible(IDC_DAXR_VIEW_NAME) ? "shown" : "hidden"};
}

// A find text enables the three start buttons. A pattern option blocks Replace All and the other
// pattern option, recompiling needs the design, and the five document controls need the documents
// option.
TEST_F(SearchWindow, EnablingRulesFollowTheTextsAndOptions) {
  struct Step {
    const char* name;
    std::function<void(CDialogHandle&)> act;
    ControlStates expected;
  };
  // The steps run in one window and build on each other, so each expected state assumes the steps
  // before it. Most options are switched on and then off again, to show that the earlier state
  // returns.
  const Step steps[] = {
      {"start", [](CDialogHandle&) {}, {"-", "-", "-", "E", "E", "E", "-----", "shown", "hidden"}},
      {"history entry picked", [](CDialogHandle& d) { d.Select(IDC_DAXR_FIND_TEXT, 0); },
       {"E", "E", "E", "E", "E", "E", "-----", "shown", "hidden"}},
      {"text typed", [](CDialogHandle& d) { d.Type(IDC_DAXR_FIND_TEXT, u"abc"); },
       {"E", "E", "E", "E", "E", "E", "-----", "shown", "hidden"}},
      {"regular expression on", [](CDialogHandle& d) { d.Check(IDC_DAXR_REGULAR_EXPRESSION, 1); },
       {"E", "E", "-", "E", "-", "E", "-----", "shown", "hidden"}},
      {"regular expression off", [](CDialogHandle& d) { d.Check(IDC_DAXR_REGULAR_EXPRESSION, 0); },
       {"E", "E", "E", "E", "E", "E", "-----", "shown", "hidden"}},
      {"wildcards on", [](CDialogHandle& d) { d.Check(IDC_DAXR_WILDCARDS, 1); },
       {"E", "E", "-", "-", "E", "E", "-----", "shown", "hidden"}},
      {"wildcards off", [](CDialogHandle& d) { d.Check(IDC_DAXR_WILDCARDS, 0); },
       {"E", "E", "E", "E", "E", "E", "-----", "shown", "hidden"}},
      {"design off", [](CDialogHandle& d) { d.Check(IDC_DAXR_DESIGN, 0); },
       {"E", "E", "E", "E", "E", "-", "-----", "shown", "hidden"}},
      {"design on", [](CDialogHandle& d) { d.Check(IDC_DAXR_DESIGN, 1); },
       {"E", "E", "E", "E", "E", "E", "-----", "shown", "hidden"}},
      {"documents on", [](CDialogHandle& d) { d.Check(IDC_DAXR_DOCUMENTS, 1); },
       {"E", "E", "E", "E", "E", "E", "EEEEE", "shown", "hidden"}},
      {"by view", [](CDialogHandle& d) { d.Click(IDC_DAXR_BY_VIEW); },
       {"E", "E", "E", "E", "E", "E", "EEEEE", "hidden", "shown"}},
      {"by formula", [](CDialogHandle& d) { d.Click(IDC_DAXR_BY_FORMULA); },
       {"E", "E", "E", "E", "E", "E", "EEEEE", "shown", "hidden"}},
      {"documents off", [](CDialogHandle& d) { d.Check(IDC_DAXR_DOCUMENTS, 0); },
       {"E", "E", "E", "E", "E", "E", "-----", "shown", "hidden"}},
  };
  // One stored entry is needed so that the second step has something to pick.
  SetKeys(FIND_HISTORY_KEY, {"hist"});
  MakePage();
  ShowWindow([&](CDialogHandle& d) {
    for (const Step& step : steps) {
      step.act(d);
      EXPECT_EQ(StatesOf(d), step.expected) << step.name;
    }
  });
}

// The choices of the last run come back only for the database they were made on, while the
// histories are offered for both.
TEST_F(SearchWindow, TheLastChoicesLoadOnlyForTheLastDatabase) {
  DBHANDLE other = rivov::testkit::CreateDatabase("other.nsf", "Other");
  // The name is stored in capitals and the page is opened with small letters, so the comparison
  // must ignore case.
  SetKey("DAXRLastFile", "SEARCH.NSF");
  SetKey("DAXRLastFind", "foo");
  SetKey("DAXRLastReplace", "bar");
  SetKey("DAXRDataFormula", "Form = \"Memo\"");
  for (const char* key : {"DAXRCaseSensitive", "DAXRSearchData"}) WriteIniInt(DAXR_SETTINGS_SECTION, key, 1);
  WriteIniInt(DAXR_SETTINGS_SECTION, "DAXRWholeWord", 7);  // any number but 0 is on
  // Zero differs from the default of 1, so the first row can only pass if the key was read.
  WriteIniInt(DAXR_SETTINGS_SECTION, "DAXRSearchDesign", 0);
  SetKeys(FIND_HISTORY_KEY, {"foo", "older"});
  SetKeys(REPLACE_HISTORY_KEY, {"bar"});
  struct Case {
    const char* path;
    DBHANDLE db;
    std::u16string label, find, replace, formula;
    int matchCase, wholeWord, documents, design;
  };
  // The second row lists the defaults: empty texts, "@ALL" as the formula, no options, and only
  // the design searched.
  const Case cases[] = {
      {"search.nsf", m_db, u"Search on Local: (search.nsf)", u"foo", u"bar", u"Form = \"Memo\"", 1, 1, 1, 0},
      {"other.nsf", other, u"Other on Local: (other.nsf)", u"", u"", u"@ALL", 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    MakePage(c.path, c.db);
    ShowWindow([&](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_DAXR_DATABASE_LABEL), c.label);
      EXPECT_EQ(d.Text(IDC_DAXR_FIND_TEXT), c.find);
      EXPECT_EQ(d.Text(IDC_DAXR_REPLACE_TEXT), c.replace);
      EXPECT_EQ(d.Text(IDC_DAXR_DATA_FORMULA), c.formula);
      EXPECT_EQ(d.CheckState(IDC_DAXR_CASE), c.matchCase);
      EXPECT_EQ(d.CheckState(IDC_DAXR_WHOLE_WORD), c.wholeWord);
      EXPECT_EQ(d.CheckState(IDC_DAXR_DOCUMENTS), c.documents);
      EXPECT_EQ(d.CheckState(IDC_DAXR_DESIGN), c.design);
      // No key is written for recompiling, and it is on for both databases.
      EXPECT_EQ(d.CheckState(IDC_DAXR_RECOMPILE), 1);
      EXPECT_EQ(Entries(d, IDC_DAXR_FIND_TEXT), (std::vector<std::string>{"foo", "older"}));
      EXPECT_EQ(Entries(d, IDC_DAXR_REPLACE_TEXT), std::vector<std::string>{"bar"});
    });
  }
  // The second database was opened by this test, which therefore closes it after both windows are
  // gone.
  DbClose(other);
}

TEST_F(SearchWindow, TheViewListHoldsTheTitlesTheCompareOffers) {
  // The titles are created out of order, and the one called Hidden gets the flag that marks a
  // navigator, so it must be left out of the list.
  for (const char* title : {"By Date", "All", "Hidden", "Zeta"}) {
    NOTEHANDLE view = NewNote(NOTE_CLASS_VIEW, std::string(title) == "Hidden" ? "G" : "");
    ASSERT_EQ(ItemSetText(view, "$TITLE", title, static_cast<uint16_t>(strlen(title))), NOERROR);
    SaveAndClose(view);
  }
  std::vector<CKRVString> titles;
  ASSERT_EQ(CollectViewTitles(m_db, &titles), 0u);
  std::vector<std::string> expected;
  for (const CKRVString& title : titles) expected.emplace_back(title.GetText());
  // The collected titles are sorted before they are compared, as the list in the window is in
  // alphabetical order.
  std::sort(expected.begin(), expected.end());
  // This check keeps the comparison with the window from passing on two equally wrong or empty
  // lists.
  EXPECT_EQ(expected, (std::vector<std::string>{"All", "By Date", "Zeta"}));
  SetKey("DAXRLastFile", "search.nsf");
  WriteIniInt(DAXR_SETTINGS_SECTION, "DAXRSelectType", SELECT_BY_VIEW);
  WriteIniInt(DAXR_SETTINGS_SECTION, "DAXRSearchData", 1);
  SetKey("DAXRViewName", "Zeta");
  MakePage();
  ShowWindow([&](CDialogHandle& d) {
    EXPECT_EQ(Entries(d, IDC_DAXR_VIEW_NAME), expected);
    // "view" was the last choice: its name is picked and the list shown.
    EXPECT_EQ(d.Text(IDC_DAXR_VIEW_NAME), u"Zeta");
    EXPECT_TRUE(d.IsVisible(IDC_DAXR_VIEW_NAME));
    EXPECT_FALSE(d.IsVisible(IDC_DAXR_DATA_FORMULA));
    d.Type(IDC_DAXR_FIND_TEXT, u"x");
    d.Click(IDC_DAXR_FIND);
  });
  // The design is still part of the scope although no key was written for it, so it is on by
  // default here too.
  EXPECT_EQ(m_page->Run().scope, SEARCH_SCOPE_DESIGN | SEARCH_SCOPE_VIEW);
  EXPECT_STREQ(m_page->Run().viewName, "Zeta");
  // With a view chosen, the selection text holds the view's name instead of a formula.
  EXPECT_STREQ(m_page->Run().dataSelectionText.GetText(), "Zeta");
}

TEST_F(SearchWindow, AFormulaWithAnErrorSelectsItsCharactersAndStartsNothing) {
  // Characters of several bytes before the error: the selection counts characters.
  const std::string formula = "x := \"\xE6\x97\xA5\xE6\x9C\xAC\"; y := ) + 1";
  // The formula is translated to LMBCS first, because the compiler takes its text in that form and
  // reports the error as a byte offset into it.
  std::vector<uint8_t> lmbcs;
  TranslateText(formula.data(), static_cast<uint32_t>(formula.size()), TRANSLATE_UTF8_TO_LMBCS, lmbcs);
  DHANDLE compiled = NULLHANDLE;
  uint16_t length = 0, offset = 0, errorLength = 0;
  STATUS compileError = NOERROR;
  // The compiler is called directly to learn where it puts the error; the page has to arrive at
  // the same place by itself.
  ASSERT_EQ(FormulaCompile(reinterpret_cast<const char*>(lmbcs.data()), static_cast<uint16_t>(lmbcs.size()), nullptr,
                           0, &compiled, &length, &compileError, &offset, &errorLength),
            STATUS_FORMULA_SYNTAX);
  // The text before the error holds two characters of three UTF-8 bytes each. The bracket is
  // therefore character 16 but UTF-8 byte 20, and a selection made with byte counts would miss it.
  const std::u16string wide = TextToWideString(reinterpret_cast<const char*>(lmbcs.data()), static_cast<int32_t>(lmbcs.size()));
  const std::u16string bad = TextToWideString(reinterpret_cast<const char*>(lmbcs.data()) + offset, errorLength);
  ASSERT_EQ(bad, u")");

  MakePage();
  const INT_PTR result = ShowWindow([&](CDialogHandle& d) {
    // The box must show the compiler's own message for this error.
    m_driver.ExpectBox(IDOK, MessageText(compileError));
    d.Type(IDC_DAXR_FIND_TEXT, u"x");
    d.Check(IDC_DAXR_DOCUMENTS, 1);
    d.Type(IDC_DAXR_DATA_FORMULA, ToWideString(CKRVString(reinterpret_cast<const char*>(lmbcs.data()), lmbcs.size())));
    d.Click(IDC_DAXR_FIND);
    DWORD start = 0, end = 0;
    // The selection is read after the box has been answered and while the window is still open.
    SendMessage(d.Item(IDC_DAXR_DATA_FORMULA), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(wide.substr(start, end - start), bad);
    EXPECT_EQ(start, wide.find(u")"));
  });
  // The failed start leaves the window open, and the fixture then cancels it.
  EXPECT_EQ(result, IDCANCEL);
  // No formula handle may stay in the run record, and the empty key below shows that the choices
  // were not stored either.
  EXPECT_EQ(m_page->Run().dataFormula, NULLHANDLE);
  EXPECT_EQ(Key("DAXRLastFile"), "");
}

// The question about deleting comes second, and only when the replacement is empty. A No to either
// question starts nothing.
TEST_F(SearchWindow, ReplaceAllAsksFirstAndForAnEmptyReplacement) {
  struct Case {
    const char* name;
    std::u16string replacement;
    // The answers and messages are listed in the order in which the boxes have to appear.
    std::vector<std::pair<int, KRVSTATUS>> boxes;
    INT_PTR result;
  };
  const Case cases[] = {
      {"confirmed", u"new", {{IDYES, MSG_DAXR_REPLACE_ALL_QUESTION}}, IDOK},
      {"not confirmed", u"new", {{IDNO, MSG_DAXR_REPLACE_ALL_QUESTION}}, IDCANCEL},
      {"empty, deleting agreed",
       u"",
       {{IDYES, MSG_DAXR_REPLACE_ALL_QUESTION}, {IDYES, MSG_DAXR_DELETE_FIND_QUESTION}},
       IDOK},
      {"empty, deleting refused",
       u"",
       {{IDYES, MSG_DAXR_REPLACE_ALL_QUESTION}, {IDNO, MSG_DAXR_DELETE_FIND_QUESTION}},
       IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is emptied for each case, so a value found at the end was written by this case.
    SetKey("DAXRLastFile", "");
    MakePage();
    const INT_PTR result = ShowWindow([&](CDialogHandle& d) {
      // The boxes are announced before the click, since they open while the click is being
      // handled.
      for (const auto& [answer, id] : c.boxes) m_driver.ExpectBox(answer, MessageText(id));
      d.Type(IDC_DAXR_FIND_TEXT, u"old");
      d.Type(IDC_DAXR_REPLACE_TEXT, c.replacement);
      d.Click(IDC_DAXR_START_REPLACE_ALL);
    });
    // After a No the window stays open and is then cancelled by the fixture, hence IDCANCEL.
    EXPECT_EQ(result, c.result);
    // A refused run keeps nothing.
    EXPECT_EQ(Key("DAXRLastFile"), c.result == IDOK ? "search.nsf" : "");
  }
}

}  // namespace

namespace {

// The help button of each page leads to a page of its own, and the About button opens a dialog and
// no link.
TEST_F(SearchWindow, AboutAndHelpOfBothPages) {
  // The list of requests is shared beyond this test, so it is emptied before and after.
  win::shell::ClearRequests();
  MakePage();
  ShowWindow(
      [&](CDialogHandle& d) {
        // The dialog is announced with its own script, which closes it; without that the click on
        // About would meet an unexpected dialog.
        m_driver.ExpectDialog(IDD_KRV_ABOUT, [](CDialogHandle& about) { about.Click(IDOK); });
        d.Click(IDC_DAXR_ABOUT);
        d.Click(IDC_PAGE_HELP);
      },
      [](CDialogHandle& output) { output.Click(IDC_PAGE_HELP); });
  const auto requests = win::shell::Requests();
  // Two clicks on help make two requests, the first page's first.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].file, u"https://help.korvane.example/35.0/pendax/starting");
  EXPECT_EQ(requests[1].file, u"https://help.korvane.example/35.0/pendax/results");
  win::shell::ClearRequests();
}

// One page is shown three times, so the text it keeps from one showing to the next is tested along
// with the stored keys.
TEST_F(SearchWindow, AReplacementEmptiedByTheUserStaysEmpty) {
  MakePage();
  // The text shown at the start is checked before typing, so each call tests what the previous one
  // left behind.
  const auto run = [&](const std::u16string& replacement, const std::u16string& shown) {
    return ShowWindow([&](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_DAXR_REPLACE_TEXT), shown);
      d.Type(IDC_DAXR_FIND_TEXT, u"x");
      d.Type(IDC_DAXR_REPLACE_TEXT, replacement);
      d.Click(IDC_DAXR_FIND);
    });
  };
  EXPECT_EQ(run(u"r", u""), IDOK);
  // The box shows the "r" of the first run, and the user then empties it.
  EXPECT_EQ(run(u"", u"r"), IDOK);
  // The history keeps "r", but the page does not take it back.
  EXPECT_EQ(Keys(REPLACE_HISTORY_KEY)[0], "r");
  EXPECT_EQ(Key("DAXRLastReplace"), "");
  // The third showing has to start with an empty box: the last choice was empty, and it wins over
  // the newest history entry.
  EXPECT_EQ(run(u"", u""), IDOK);
}

}  // namespace
