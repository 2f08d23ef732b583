// The clipboard: copying from libraries, pasting with and without inheritance, name
// clashes, special documents, and a replacement whose save fails.
#include <map>

#include "HolbFixture.h"
#include "compare/report/CopyHistoryDocument.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/copy/Clipboard.h"
#include "engine/copy/CopyOptions.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/messages/HolbMessageIds.h"

namespace {

// Each test follows the same path: notes are written into a library, Copy() marks some of them and
// puts them on the clipboard, PasteInto() pastes them into a target with prepared answers, and the
// result is read back from the target's notes. The clipboard is a database of its own that
// outlasts a single copy or paste, so a test begins with CLIPBOARD_EMPTY_FIRST and may paste the
// same content several times. Clash questions are collected in m_clashes; other questions arrive
// in the fixture's m_questions.
class ClipboardTest : public HolbFixture {
 protected:
  void SetUp() override {
    HolbFixture::SetUp();
    m_library = std::make_unique<CHOLBDatabase>(MakeDatabase("lib.ntf", "Lib One", "StdLib"));
  }
  // Marks the named elements of a library and copies them to the clipboard.
  void Copy(CHOLBDatabase& library, const std::vector<std::string>& names, uint32_t flags,
            const HolbGroupNames& groups = {}) {
    // Every entry is written, not just the named ones, so marks left by an earlier Copy() are
    // cleared.
    for (CKRVNoteSetNode& node : library.GetCollection()->GetEntries()) {
      CKRVString label;
      GetEntryKindLabel(node, ENTRY_LABEL_FIRST_NAME, &label);
      const bool marked = std::find(names.begin(), names.end(), std::string(label.GetText())) != names.end();
      // The group bit is set just when group names are passed, and then on all marked entries.
      node.entry->SelectionBits = marked ? DIENTRY_SELECTED | (groups.empty() ? 0u : uint32_t{HOLB_ENTRY_GROUP_MEMBER}) : 0;
    }
    // A failure here leaves this helper but not the test that called it.
    ASSERT_EQ(CopyToClipboard(*library.GetCollection(), flags, groups), NOERROR);
  }
  // Titles of the clipboard's notes, in note order.
  std::vector<std::string> ClipboardTitles() {
    CINAPDbHandle clipboard;
    EXPECT_EQ(OpenClipboard(false, &clipboard), NOERROR);
    std::vector<std::string> titles;
    for (NOTEID id : NotesOf(clipboard.handle, NOTE_CLASS_ALL)) titles.push_back(Text(clipboard.handle, id, "$TITLE"));
    return titles;
  }
  // Titles (and one item) of the target's forms, in note order.
  static std::vector<std::string> Forms(DBHANDLE db, const char* item = nullptr) {
    // With an item given, each form reads "title=value", so one comparison covers both the order
    // of the notes and their content.
    std::vector<std::string> forms;
    for (NOTEID id : NotesOf(db, NOTE_CLASS_FORM))
      forms.push_back(Text(db, id, "$TITLE") + (item ? "=" + Text(db, id, item) : ""));
    return forms;
  }
  KRVSTATUS PasteInto(CHOLBDatabase& target, uint32_t options, std::deque<uint32_t> choices = {},
                      CHolbHistory* history = nullptr) {
    return Paste(*target.GetCollection(), options, history, [&](const CKRVString& element, bool offerAll) {
      m_clashes.push_back(std::string(element.GetText()) + (offerAll ? " +all" : ""));
      // When the prepared choices run out the answer is Cancel, so an unexpected extra question
      // stops the paste instead of replacing something.
      const uint32_t choice = choices.empty() ? CLASH_CANCEL : choices.front();
      if (!choices.empty()) choices.pop_front();
      return choice;
    });
  }
  std::unique_ptr<CHOLBDatabase> m_library;
  std::vector<std::string> m_clashes;
};

TEST_F(ClipboardTest, CopyFromTwoLibraries) {
  AddNote(m_library->GetHandle(), NOTE_CLASS_FORM, "A");
  // This form already inherits from another template, which the copy must leave in place.
  AddNote(m_library->GetHandle(), NOTE_CLASS_FORM, "Linked", {{"$Class", "Other"}});
  CHOLBDatabase second(MakeDatabase("lib2.nsf", "Lib Two", ""));
  AddNote(second.GetHandle(), NOTE_CLASS_FORM, "B");
  rivov::testkit::AddIconNote(second.GetHandle(), "Lib Two\n\n\n");

  // The group name is keyed by the note id of the first entry, "A", and ends up as the last value
  // of its source list.
  Copy(*m_library, {"A", "Linked"}, CLIPBOARD_EMPTY_FIRST,
       {{m_library->GetCollection()->GetEntries().front().entry->NoteId, CKRVString("Set")}});
  // Without CLIPBOARD_EMPTY_FIRST the notes are added to those of the first library.
  Copy(second, {"B", ""}, 0);
  // The icon is the last entry, and the helper marks by name, so its bit is set by hand. The
  // second library is then copied once more, and the clipboard still ends with a single "B".
  second.GetCollection()->GetEntries().back().entry->SelectionBits = DIENTRY_SELECTED;  // the icon too
  ASSERT_EQ(CopyToClipboard(*second.GetCollection(), 0), NOERROR);
  EXPECT_TRUE(Logged(MSG_HOLB_ICON_NOT_COPIED, HUI_LEVEL_WARNING));
  EXPECT_TRUE(Logged(MSG_LIBRARY_NOT_TEMPLATE, HUI_LEVEL_WARNING));
  EXPECT_EQ(ClipboardTitles(), (std::vector<std::string>{"A", "Linked", "B"}));

  CINAPDbHandle clipboard;
  ASSERT_EQ(OpenClipboard(false, &clipboard), NOERROR);
  const std::vector<NOTEID> ids = NotesOf(clipboard.handle, NOTE_CLASS_ALL);
  // "A" gets its library's template name, "Linked" keeps the one it had, and "B" gets none because
  // its library is not a template.
  EXPECT_EQ(Text(clipboard.handle, ids[0], "$Class"), "StdLib");
  EXPECT_EQ(Text(clipboard.handle, ids[1], "$Class"), "Other");
  EXPECT_EQ(Text(clipboard.handle, ids[2], "$Class"), "<none>");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(clipboard.handle, ids[0], 0, &note), NOERROR);
  std::vector<CKRVString> source;
  ReadTextListItem(note, HOLB_ITEM_LIB_SOURCE, source);
  NoteClose(note);
  ASSERT_EQ(source.size(), 9u);
  const std::vector<std::string> expected{"Form", "A", "", "Lib One", "", "lib.ntf", "StdLib", "", "Set"};
  // Positions 2 and 7 are left out here; their content is checked by length alone below.
  for (size_t i : {0, 1, 3, 4, 5, 6, 8}) EXPECT_EQ(std::string(source[i].GetText()), expected[i]) << i;
  EXPECT_EQ(source[2].GetLength(), 32u);
  EXPECT_EQ(source[7].GetLength(), 16u);

  // Emptying first removes all three notes of the earlier copies, so "Linked" stands alone.
  Copy(*m_library, {"Linked"}, CLIPBOARD_EMPTY_FIRST | CLIPBOARD_NO_INHERIT);
  EXPECT_EQ(ClipboardTitles(), (std::vector<std::string>{"Linked"}));
}

TEST_F(ClipboardTest, PasteAndInheritance) {
  AddNote(m_library->GetHandle(), NOTE_CLASS_FORM, "A");
  // Copied once for all five cases: pasting does not use up the clipboard.
  Copy(*m_library, {"A"}, CLIPBOARD_EMPTY_FIRST);
  struct Case {
    const char* name;
    const char* targetTemplate;
    uint32_t options;
    HUIVALUE answer;
    size_t questions;
    const char* classAfter;
    const char* link;
  };
  // What decides is the target's template as well as the answer. A target already based on
  // "StdLib", compared without regard to case, is not asked and the form does not inherit on its
  // own. With no option the form keeps "StdLib" but no link is logged; the link is logged when the
  // user says yes.
  const Case cases[] = {
      {"as it is", "", 0, HUI_RESULT_YES, 0, "StdLib", "<none>"},
      {"inheritance dropped", "", PASTE_DROP_INHERIT, HUI_RESULT_YES, 0, "<none>", "<none>"},
      {"asked, yes", "", PASTE_ASK_INHERIT, HUI_RESULT_YES, 1, "StdLib", "StdLib"},
      {"asked, no", "", PASTE_ASK_INHERIT, HUI_RESULT_NO, 1, "<none>", "<none>"},
      {"the target's own template", "stdlib", PASTE_ASK_INHERIT, HUI_RESULT_YES, 0, "<none>", "<none>"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHolbHistory history;
    ASSERT_EQ(history.SetLog(CKRVString(("log" + std::to_string(n) + ".nsf").c_str())), NOERROR);
    // The counter goes up here, after the log has used it, so the log and the target of one case
    // share a number and no file name comes twice.
    CHOLBDatabase target(MakeDatabase("t" + std::to_string(n++) + ".nsf", "Target", c.targetTemplate));
    m_questions.clear();
    // An answer is queued even for cases that should not ask; the number of questions is what
    // tells them apart.
    m_answers = {c.answer};
    ASSERT_EQ(PasteInto(target, c.options, {}, &history), NOERROR);
    EXPECT_EQ(m_questions.size(), c.questions);
    EXPECT_EQ(Forms(target.GetHandle(), "$Class"), std::vector<std::string>{std::string("A=") + c.classAfter});
    // The source list exists for the clipboard and must not stay on the pasted element.
    EXPECT_EQ(Forms(target.GetHandle(), HOLB_ITEM_LIB_SOURCE), std::vector<std::string>{"A=<none>"});
    // The target's collection takes in the new element without being loaded again.
    EXPECT_EQ(target.GetCollection()->GetCount(), 1);
    EXPECT_EQ(m_titles.back(), "Form A");
    const std::vector<NOTEID> logged = NotesOf(history.GetLog(), NOTE_CLASS_DOCUMENT);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(Text(history.GetLog(), logged[0], HISTORY_ITEM_TARGET_LINK), c.link);
    EXPECT_EQ(Text(history.GetLog(), logged[0], HISTORY_ITEM_ACTION), "paste");
  }
}

TEST_F(ClipboardTest, NameClashes) {
  // The order matters: "C" has no namesake in the target and is pasted before the first question
  // about "A".
  for (const char* name : {"C", "A", "B"}) AddNote(m_library->GetHandle(), NOTE_CLASS_FORM, name, {{"Origin", "lib"}});
  Copy(*m_library, {"C", "A", "B"}, CLIPBOARD_EMPTY_FIRST | CLIPBOARD_NO_INHERIT);
  struct Case {
    const char* name;
    std::deque<uint32_t> choices;
    size_t asked;
    std::vector<std::string> forms;  // title=Origin in note order
  };
  // A replaced form becomes a new note behind "C", so "replace" gives C, A, B. An "all" choice
  // answers for "B" too and leaves one question. Cancel has no prepared choice and falls back to
  // CLASH_CANCEL: "C" is already pasted and stays, while "A" and "B" are not touched.
  const Case cases[] = {
      {"add", {CLASH_ADD, CLASH_ADD}, 2, {"A=target", "B=target", "C=lib", "A=lib", "B=lib"}},
      {"add all", {CLASH_ADD_ALL}, 1, {"A=target", "B=target", "C=lib", "A=lib", "B=lib"}},
      {"replace", {CLASH_REPLACE, CLASH_REPLACE}, 2, {"C=lib", "A=lib", "B=lib"}},
      {"replace all", {CLASH_REPLACE_ALL}, 1, {"C=lib", "A=lib", "B=lib"}},
      {"skip", {CLASH_SKIP, CLASH_SKIP}, 2, {"A=target", "B=target", "C=lib"}},
      {"skip all", {CLASH_SKIP_ALL}, 1, {"A=target", "B=target", "C=lib"}},
      {"cancel", {}, 1, {"A=target", "B=target", "C=lib"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHOLBDatabase target(MakeDatabase("t" + std::to_string(n++) + ".nsf", "Target", ""));
    for (const char* name : {"A", "B"}) AddNote(target.GetHandle(), NOTE_CLASS_FORM, name, {{"Origin", "target"}});
    m_clashes.clear();
    ASSERT_EQ(PasteInto(target, 0, c.choices), NOERROR);
    EXPECT_EQ(m_clashes.size(), c.asked);
    // Three notes on the clipboard, so the first question offers to apply the answer to all.
    EXPECT_EQ(m_clashes.front(), "Form: A +all");
    EXPECT_EQ(Forms(target.GetHandle(), "Origin"), c.forms);
  }

  // A single clipboard note does not offer "Apply to all elements".
  Copy(*m_library, {"A"}, CLIPBOARD_EMPTY_FIRST);
  CHOLBDatabase target(MakeDatabase("single.nsf", "Target", ""));
  AddNote(target.GetHandle(), NOTE_CLASS_FORM, "A");
  m_clashes.clear();
  // The call still needs an answer; Skip leaves the target unchanged.
  ASSERT_EQ(PasteInto(target, 0, {CLASH_SKIP}), NOERROR);
  EXPECT_EQ(m_clashes, std::vector<std::string>{"Form: A"});
}

TEST_F(ClipboardTest, SecondAboutDocumentIsAsked) {
  AddNote(m_library->GetHandle(), NOTE_CLASS_INFO, "", {{"Origin", "lib"}});
  // The note has no title, so it is marked by the label of its kind.
  Copy(*m_library, {"Help About Document"}, CLIPBOARD_EMPTY_FIRST);
  for (HUIVALUE answer : {HUI_RESULT_NO, HUI_RESULT_YES}) {
    SCOPED_TRACE(answer);
    CHOLBDatabase target(MakeDatabase(answer == HUI_RESULT_NO ? "no.nsf" : "yes.nsf", "Target", ""));
    AddNote(target.GetHandle(), NOTE_CLASS_INFO, "", {{"Origin", "target"}});
    m_questions.clear();
    m_answers = {answer};
    // No clash choices are given: this clash is asked as a yes-or-no question through m_questions,
    // and the clash callback would have answered Cancel.
    ASSERT_EQ(PasteInto(target, 0), NOERROR);
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_questions[0],
              "Database already contains a Help About Document. Would you like to replace the existing document?");
    std::vector<std::string> origins;
    for (NOTEID id : NotesOf(target.GetHandle(), NOTE_CLASS_INFO))
      origins.push_back(Text(target.GetHandle(), id, "Origin"));
    // Exactly one document remains either way: No keeps the target's, Yes leaves the library's in
    // its place.
    EXPECT_EQ(origins, std::vector<std::string>{answer == HUI_RESULT_NO ? "target" : "lib"});
  }
}

TEST_F(ClipboardTest, FailedReplacementKeepsTheElement) {
  AddNote(m_library->GetHandle(), NOTE_CLASS_FORM, "A", {{"Origin", "lib"}});
  Copy(*m_library, {"A"}, CLIPBOARD_EMPTY_FIRST);
  CHOLBDatabase target(MakeDatabase("target.nsf", "Target", ""));
  AddNote(target.GetHandle(), NOTE_CLASS_FORM, "A", {{"Origin", "target"}});
  // With no note ids left, the replacement cannot be saved as a new note.
  UseUpNoteIds("target.nsf");
  // The paste as a whole still succeeds. The old form must not be removed before the new one is
  // saved, or the target would be left with neither; the failure shows up as a log line.
  ASSERT_EQ(PasteInto(target, 0, {CLASH_REPLACE}), NOERROR);
  EXPECT_EQ(Forms(target.GetHandle(), "Origin"), std::vector<std::string>{"A=target"});
  EXPECT_FALSE(m_lines.empty());
}

}  // namespace
