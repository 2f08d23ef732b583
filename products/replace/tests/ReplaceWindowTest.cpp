// The replace window driven as a user drives it: stepping through and replacing matches,
// hand edits, formula errors, find-only parts, Replace All, skipping the note, non-ASCII
// text and long chunks, its texts, layout and placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DaxrFixture.h"
#include "SciLexer.h"
#include "Scintilla.h"
#include "afxdriver.h"
#include "compare/tests/DialogTestSupport.h"
#include "core/controls/DialogUtilities.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "match/MatchSegments.h"
#include "match/WorkingText.h"
#include "replace/DAXRNReplaceDialog.h"
#include "replace/ReplaceWindowLayout.h"
#include "replace/RunReplaceDialog.h"
#include "richtext/buffer/GrowBuffer.h"
#include "rivov/formula.h"
#include "rivov/memory.h"

namespace {

// Parts hold LMBCS bytes while the editor and the literals here are UTF-8. Inputs and expected
// results go through this conversion so that they can be compared byte for byte with what the
// window writes.
std::string Lmbcs(const std::string& utf8) {
  std::vector<uint8_t> text;
  TranslateText(utf8.data(), static_cast<uint32_t>(utf8.size()), TRANSLATE_UTF8_TO_LMBCS, text);
  return {text.begin(), text.end()};
}

// The editor as the script sees it: its text, selection and selected text (UTF-8).
HWND Editor(const CDialogHandle& d) { return d.Item(IDC_DAXR_EDITOR); }
std::string EditorText(const CDialogHandle& d) {
  const LRESULT length = SendMessage(Editor(d), SCI_GETLENGTH, 0, 0);
  // SCI_GETTEXT ends the text with a NUL, so the buffer is one byte longer than the text and that
  // byte is dropped afterwards.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(Editor(d), SCI_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.pop_back();
  return text;
}
LRESULT SelectionStart(const CDialogHandle& d) { return SendMessage(Editor(d), SCI_GETSELECTIONSTART, 0, 0); }
std::string Selected(const CDialogHandle& d) {
  // Scintilla positions are byte offsets into the UTF-8 text, so they serve directly as substr
  // indices, even after multi-byte characters.
  const LRESULT start = SelectionStart(d);
  const LRESULT end = SendMessage(Editor(d), SCI_GETSELECTIONEND, 0, 0);
  return EditorText(d).substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}
std::u16string Caption(const CDialogHandle& d) {
  char16_t caption[256] = {};
  GetWindowTextW(d.Hwnd(), reinterpret_cast<LPWSTR>(caption), 256);
  return caption;
}

// A test queues a dialog script, then hands one text part to the replace code through Offer or
// Decide. The script runs inside that call while the window is open, and the call returns once a
// click has ended the window. Message boxes raised by a click are answered from the same driver,
// so each ExpectBox has to be queued before the click that raises it.
class ReplaceWindow : public DaxrFixture {
 protected:
  void SetUp() override {
    DaxrFixture::SetUp();
    // The base SetUp runs first, then this host is put in place so that boxes reach the driver.
    // The search for "old" with replacement "new" is the default that several tests override.
    InstallHostUICallback(Host);
    Search("old", "new", SEARCH_MODE_FIND);
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    DaxrFixture::TearDown();
  }

  // A text part through the engine's match callback, as a note's rewrite offers it.
  KRVSTATUS Offer(int32_t kind, const std::string& bytes, std::string* written) {
    while (m_path->GetDepth()) CKRVLocationPath::Pop(m_path);
    // The path is emptied first, so a second Offer in the same test starts from the same single
    // element instead of nesting one deeper.
    m_path->Push(kElementLocation, "Element");
    CKRVGrowBuffer out;
    EXPECT_EQ(out.InitFixed(), 0u);
    const KRVSTATUS status = MatchAndReplaceCallback(kind, bytes.data(), static_cast<uint16_t>(bytes.size()),
                                                     REWRITE_OFFER_TEXT, &out, m_path, &m_run);
    // The buffer is local to this call, so its used bytes are copied out before it goes. They are
    // copied whatever the status, which lets a test check the output of a stopped part too.
    written->assign(reinterpret_cast<const char*>(out.GetData()), out.GetUsed());
    return status;
  }
  // The decision function alone, on one chunk; its result.
  KRVSTATUS Decide(int32_t kind, const std::string& text, uint32_t flags, std::string* written,
                   CKRVLocationPath* path = nullptr) {
    // The segments come from the matcher that uses the current search texts, so SetSearchTexts or
    // Search must come before Decide. Calling RunReplaceDialog directly lets a test pass flags
    // such as REWRITE_FIND_ONLY and see the exact result code. Without a path the window has no
    // location to show.
    MatchSegmentList segments;
    BuildMatchSegments(&segments, text.data(), static_cast<uint16_t>(text.size()), m_run);
    CKRVGrowBuffer out;
    EXPECT_EQ(out.InitFixed(), 0u);
    const KRVSTATUS result =
        RunReplaceDialog(kind, CKRVString(text.data(), text.size()), segments, &m_run, flags, &out, path);
    written->assign(reinterpret_cast<const char*>(out.GetData()), out.GetUsed());
    return result;
  }

  // Boxes go to the driver; log lines are kept.
  static HUIVALUE Host(uint16_t kind, HUIVALUE a, HUIVALUE b) {
    // Sending boxes to the driver makes an unplanned question a matter for the script, while the
    // other notifications go to CaptureLog, which fills the log the tests search.
    if (kind == HUI_MESSAGE_BOX) return BoxesThroughDriver(kind, a, b);
    return CaptureLog(kind, a, b);
  }

  CScriptedDriver m_driver;
};

TEST_F(ReplaceWindow, ReplaceFindNextReplaceWritesTheFirstAndThirdMatch) {
  // In "old a old b old" the matches start at 0, 6 and 12. "new" is as long as "old", so replacing
  // the first does not move the later ones. Replace and Find Next both step to the next match, and
  // Replace on the last one ends the window.
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [](CDialogHandle& d) {
    EXPECT_EQ(SelectionStart(d), 0);
    EXPECT_EQ(Selected(d), "old");
    d.Click(IDC_DAXR_REPLACE);
    EXPECT_EQ(SelectionStart(d), 6);
    d.Click(IDC_DAXR_FIND_NEXT);
    EXPECT_EQ(SelectionStart(d), 12);
    d.Click(IDC_DAXR_REPLACE);
  });
  std::string written;
  EXPECT_EQ(Offer(TEXT_PART_TEXT, "old a old b old", &written), 0u);
  EXPECT_EQ(written, "new a old b new");
  EXPECT_EQ(m_run.replacedOnNote, 2);
  EXPECT_EQ(m_run.noteChanged, 1);
}

TEST_F(ReplaceWindow, TypingThenFindNextSearchesAndWritesTheTypedText) {
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [](CDialogHandle& d) {
    d.Type(IDC_DAXR_EDITOR, u"older");  // over the selected first match
    d.Click(IDC_DAXR_FIND_NEXT);
    // The typed "older" itself contains "old" at 0, but the search goes on behind the edit. In
    // "older a old" the next match is therefore at 8.
    EXPECT_EQ(EditorText(d), "older a old");
    EXPECT_EQ(SelectionStart(d), 8);
    EXPECT_EQ(Selected(d), "old");
    d.Click(IDC_DAXR_FIND_NEXT);
  });
  std::string written;
  EXPECT_EQ(Offer(TEXT_PART_TEXT, "old a old", &written), 0u);
  EXPECT_EQ(written, "older a old");
  // The count of 2 covers the match that was typed over as well as the one passed by, and the log
  // line also records the hand edit.
  EXPECT_NE(std::find(m_log.begin(), m_log.end(), "196608|  Found 2.  Manually edited."), m_log.end());
}

TEST_F(ReplaceWindow, AFormulaEditedIntoAnErrorKeepsTheWindowUntilRestored) {
  DHANDLE formula = NULLHANDLE;
  uint16_t length = 0;
  ASSERT_EQ(FormulaCompile("old + 1", 7, nullptr, 0, &formula, &length, nullptr, nullptr, nullptr), NOERROR);
  // The compiled bytes are copied while the handle is locked, since the memory is freed two lines
  // further on.
  const std::string compiled(static_cast<const char*>(OSLockObject(formula)), length);
  OSUnlockObject(formula);
  OSMemFree(formula);
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [this](CDialogHandle& d) {
    // The text is taken from the window as it opens, because the editor shows the compiled formula
    // turned back into source, and that is the text a restore must bring back.
    const std::string original = EditorText(d);
    d.Type(IDC_DAXR_EDITOR, u"@Bogus(1)");
    // OK returns to the editor with the edit kept and the unknown function selected, ready to be
    // corrected.
    m_driver.ExpectBox(IDOK, u"Choose OK to return to the editor");
    d.Click(IDC_DAXR_FIND_NEXT);
    EXPECT_TRUE(IsWindowVisible(d.Hwnd()));
    EXPECT_EQ(Selected(d), "@Bogus");
    // Cancel in the same box drops the edit. The original text comes back with its match selected
    // again, so the next Find Next can leave the window.
    m_driver.ExpectBox(IDCANCEL, u"Choose OK to return to the editor");
    d.Click(IDC_DAXR_FIND_NEXT);
    EXPECT_EQ(EditorText(d), original);
    EXPECT_EQ(Selected(d), "old");
    d.Click(IDC_DAXR_FIND_NEXT);
  });
  std::string written;
  EXPECT_EQ(Offer(TEXT_PART_FORMULA, compiled, &written), 0u);
  // With the edit dropped, the part must come out as the same compiled bytes that went in.
  EXPECT_EQ(written, compiled);
}

TEST_F(ReplaceWindow, AListWhoseTextEndsInALineBreakIsWrittenWithAnEmptyLastEntry) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_FORM);
  EXPECT_EQ(ItemTextListCreate(note, "$TITLE", "a", 1), NOERROR);
  for (const char* entry : {"b", "old"}) EXPECT_EQ(ItemTextListAppend(note, "$TITLE", entry, strlen(entry), 1), NOERROR);
  const NOTEID form = SaveAndClose(note);
  // An empty replacement turns "a\r\nb\r\nold" into "a\r\nb\r\n". Splitting that text must still
  // yield three entries, the last one empty, or the list would lose an entry on saving.
  ASSERT_EQ(SetSearchTexts(&m_run, "old", "", 0), 0u);
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [](CDialogHandle& d) {
    EXPECT_EQ(EditorText(d), "a\r\nb\r\nold");
    d.Click(IDC_DAXR_REPLACE);
  });
  EXPECT_EQ(RewriteNote(form), 0u);
  // The note is opened again so that the entries are read from the database and not from the
  // handle used to create them.
  ASSERT_EQ(NoteOpenById(m_db, form, 0, &note), NOERROR);
  std::vector<std::string> entries;
  char entry[16];
  for (uint16_t i = 0; i < ItemTextListCount(note, "$TITLE"); ++i)
    entries.emplace_back(entry, ItemTextListEntryGet(note, "$TITLE", i, entry, sizeof entry));
  NoteClose(note);
  EXPECT_EQ(entries, (std::vector<std::string>{"a", "b", ""}));
}

TEST_F(ReplaceWindow, AFindOnlyPartCannotBeChangedAndWritesNothing) {
  for (const int32_t kind : {TEXT_PART_TEXT, TEXT_PART_JAVA_FILE}) {
    m_driver.ExpectDialog(IDD_DAXR_REPLACE, [kind](CDialogHandle& d) {
      EXPECT_FALSE(d.IsEnabled(IDC_DAXR_REPLACE)) << kind;
      EXPECT_FALSE(d.IsEnabled(IDC_DAXR_REPLACE_ALL)) << kind;
      EXPECT_EQ(SendMessage(Editor(d), SCI_GETREADONLY, 0, 0), 1) << kind;
      // The typed character must leave the read-only text as it was. The buttons being disabled
      // would not show this by itself.
      d.Type(IDC_DAXR_EDITOR, u"x");
      EXPECT_EQ(EditorText(d), "class old") << kind;
      d.Click(IDC_DAXR_FIND_NEXT);
    });
    std::string written;
    EXPECT_EQ(Decide(kind, "class old", REWRITE_FIND_ONLY, &written), 0u) << kind;
    // A find-only part leaves the output empty. This differs from an ordinary part passed without
    // changes, whose original bytes are written out.
    EXPECT_EQ(written, "") << kind;
  }
}

TEST_F(ReplaceWindow, PatternSearchesCannotReplaceAll) {
  // Both patterns match "old", so the single Replace still works and writes the plain replacement
  // text. Only Replace All is ruled out by the search options.
  const std::pair<int32_t, const char*> patterns[] = {{MATCH_WILDCARDS, "o?d"}, {MATCH_EXPRESSION, "o.d"}};
  for (const auto& [options, find] : patterns) {
    ASSERT_EQ(SetSearchTexts(&m_run, find, "new", options), 0u);
    m_driver.ExpectDialog(IDD_DAXR_REPLACE, [options = options](CDialogHandle& d) {
      EXPECT_TRUE(d.IsEnabled(IDC_DAXR_REPLACE)) << options;
      EXPECT_FALSE(d.IsEnabled(IDC_DAXR_REPLACE_ALL)) << options;
      d.Click(IDC_DAXR_REPLACE);
    });
    std::string written;
    EXPECT_EQ(Decide(TEXT_PART_TEXT, "old", 0, &written), 0u) << options;
    EXPECT_EQ(written, "new") << options;
  }
}

// A part that would no longer fit its item (a replacement that grows it past the limit, a
// hand edit longer than a chunk can hold) is refused with the item's name, and the part can
// be restored.
TEST_F(ReplaceWindow, APartThatNoLongerFitsItsItemIsRefusedNamingIt) {
  // Swapping "old" for 1000 characters takes the first case from 65004 to 66001 bytes, past the 64
  // KB limit. The part fits before the replacement, so the refusal is due to the replacement
  // alone.
  ASSERT_EQ(SetSearchTexts(&m_run, "old", std::string(1000, 'n').c_str(), 0), 0u);
  struct Case {
    const char* name;
    std::string text;
    bool handEdit;
  };
  const Case cases[] = {
      {"replaced", std::string(65000, 'x') + " old", false},
      {"edited by hand", "a old", true},
  };
  // The refusal text takes the item's name from the path, so this test passes m_path to Decide
  // instead of leaving it out.
  m_path->Push(kElementLocation, "Element");
  m_path->SetItemName("$Comment");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_driver.ExpectDialog(IDD_DAXR_REPLACE, [this, &c](CDialogHandle& d) {
      const std::string original = EditorText(d);
      m_driver.ExpectBox(IDCANCEL, u"Error: 'The item '$Comment' would pass its size limit of 64 KB");
      if (c.handEdit) {
        // Appending a full chunk's worth to "a old" makes the text 5 bytes longer than
        // WORKING_CHUNK_LIMIT. The size of a hand edit is checked when the user moves on, so Find
        // Next raises the box here, while in the other case Replace does.
        const std::string more(WORKING_CHUNK_LIMIT, 'x');
        SendMessage(Editor(d), SCI_APPENDTEXT, more.size(), reinterpret_cast<LPARAM>(more.data()));
        d.Click(IDC_DAXR_FIND_NEXT);
      } else {
        d.Click(IDC_DAXR_REPLACE);
      }
      // Cancel in the box restores the part, and the Find Next that follows passes the match
      // untouched. The output must therefore equal the input.
      EXPECT_EQ(EditorText(d), original);
      d.Click(IDC_DAXR_FIND_NEXT);
    });
    std::string written;
    EXPECT_EQ(Decide(TEXT_PART_TEXT, c.text, 0, &written, m_path), 0u);
    EXPECT_EQ(written, c.text);
  }
}

TEST_F(ReplaceWindow, KeysInTheEditorReachTheWindowFirst) {
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [this](CDialogHandle& d) {
    // The replacement gives the window a pending change, without which Cancel would have nothing
    // to ask about. The second "old" keeps the window open for the key press.
    d.Click(IDC_DAXR_REPLACE);
    m_driver.ExpectBox(IDYES, u"will not be made if you cancel now");
    // One box is queued for one Escape. If both the editor and the window handled the key, the
    // question would come up a second time with no answer planned for it.
    d.PressKey(IDC_DAXR_EDITOR, VK_ESCAPE);  // asked once
  });
  std::string written;
  EXPECT_EQ(Decide(TEXT_PART_TEXT, "old old", 0, &written), STATUS_STOPPED);
}

TEST_F(ReplaceWindow, ReplaceAllInTheWindowReplacesTheLaterPartsWithoutIt) {
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [this](CDialogHandle& d) {
    m_driver.ExpectBox(IDYES, u"This will replace every occurrence of the search string without prompting.");
    d.Click(IDC_DAXR_REPLACE_ALL);
  });
  std::string written;
  EXPECT_EQ(Offer(TEXT_PART_TEXT, "old old", &written), 0u);
  EXPECT_EQ(written, "new new");
  EXPECT_EQ(m_run.mode, SEARCH_MODE_REPLACE_ALL);
  // The switch to SEARCH_MODE_REPLACE_ALL is kept in m_run, so it outlasts the part. No dialog is
  // queued here, and the replacement must happen without one.
  EXPECT_EQ(Offer(TEXT_PART_TEXT, "x old", &written), 0u);  // no window
  EXPECT_EQ(written, "x new");
}

TEST_F(ReplaceWindow, SkipNoteAsksOnlyWhenTheNoteChanged) {
  struct Case {
    bool replaceFirst;
    std::vector<int> answers;  // the skip question's, then the cancel question's
    KRVSTATUS result;
    std::string written;
  };
  // Yes keeps the replacement made so far, giving "new old", and No gives back the original "old
  // old". Cancel returns to the editor, and stopping from there writes nothing. Without a
  // replacement there is no question and the note counts as skipped without saving.
  const Case cases[] = {
      {true, {IDYES}, MSG_DAXR_SKIPPED_SAVED, "new old"},
      {true, {IDNO}, MSG_DAXR_SKIPPED_NOT_SAVED, "old old"},
      {true, {IDCANCEL, IDYES}, STATUS_STOPPED, ""},  // back in the editor, then Cancel
      {false, {}, MSG_DAXR_SKIPPED_NOT_SAVED, "old old"},
  };
  for (const Case& c : cases) {
    // All cases share m_run, so a change recorded by an earlier case would make the last one ask a
    // question it has no answer for.
    m_run.noteChanged = 0;
    m_driver.ExpectDialog(IDD_DAXR_REPLACE, [this, &c](CDialogHandle& d) {
      if (c.replaceFirst) d.Click(IDC_DAXR_REPLACE);
      if (!c.answers.empty()) m_driver.ExpectBox(c.answers[0], u"Save changes to current note?");
      d.Click(IDC_DAXR_SKIP_NOTE);
      // With fewer than two answers the skip has already ended the window, so the script must not
      // touch it any more.
      if (c.answers.size() < 2) return;
      EXPECT_TRUE(IsWindowVisible(d.Hwnd()));
      m_driver.ExpectBox(c.answers[1], u"will not be made if you cancel now");
      d.Click(IDCANCEL);
    });
    std::string written;
    EXPECT_EQ(Decide(TEXT_PART_TEXT, "old old", 0, &written), c.result) << c.answers.size();
    EXPECT_EQ(written, c.written) << c.answers.size();
  }
}

TEST_F(ReplaceWindow, SelectionsStayOnTheMatchesAfterMultiByteText) {
  // A hand edit after non-ASCII text.
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [](CDialogHandle& d) {
    // "é" takes two bytes in UTF-8, so the first match starts at 3. Typing "ü" over it gives "é ü
    // x old", and the next match is then at 8. An offset counted in characters would select the
    // wrong bytes.
    d.Type(IDC_DAXR_EDITOR, u"\u00FC");
    d.Click(IDC_DAXR_FIND_NEXT);
    EXPECT_EQ(Selected(d), "old");
    d.Click(IDC_DAXR_REPLACE);
  });
  std::string written;
  EXPECT_EQ(Decide(TEXT_PART_TEXT, Lmbcs("\xC3\xA9 old x old"), 0, &written), 0u);
  EXPECT_EQ(written, Lmbcs("\xC3\xA9 \xC3\xBC x new"));

  // A chunk whose UTF-8 form is longer than 16 bits can count.
  std::string euros;
  // The euro sign takes three bytes in UTF-8, so 30000 of them make 90000 bytes, more than the
  // 65535 a 16-bit offset can reach.
  for (int i = 0; i < 30000; ++i) euros += "\xE2\x82\xAC";
  const std::string chunk = Lmbcs("old " + euros + " old");
  // The LMBCS form still has to fit one chunk, otherwise the test would fail on size and not on
  // the offsets it is about.
  ASSERT_LE(chunk.size(), WORKING_CHUNK_LIMIT);
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [](CDialogHandle& d) {
    d.Click(IDC_DAXR_FIND_NEXT);
    // "old " is 4 bytes, the euro signs 90000 and the blank 1, so the second match starts at
    // 90005.
    EXPECT_EQ(SelectionStart(d), 4 + 90000 + 1);
    EXPECT_EQ(Selected(d), "old");
    d.Click(IDC_DAXR_REPLACE);
  });
  EXPECT_EQ(Decide(TEXT_PART_TEXT, chunk, 0, &written), 0u);
  EXPECT_EQ(written, Lmbcs("old " + euros + " new"));
}

TEST_F(ReplaceWindow, CaptionAndLabelsComeFromTheLocationAndTheReplacement) {
  struct Case {
    int32_t kind;
    const char* replacement;
    bool located;
    std::u16string caption;
    std::u16string location;
    std::u16string replaceWith;
  };
  const Case cases[] = {
      {TEXT_PART_TEXT, "new", true, u"Element - Korvane Pendax", u"Item 'Subject'", u"Replace with: new"},
      {TEXT_PART_TEXT, "", false, u"Korvane Pendax", u"", u"Replace with: <empty>"},
      {TEXT_PART_JAVA_FILE, "new", true, u"Element - Korvane Pendax", u"Item 'Subject'",
       u"Replace with: **No replace available when searching Java**"},
  };
  // The path is built once, and each case decides only whether it is passed on. The element goes
  // into the caption and the item into the location line, so without a path the caption is the
  // bare title and the location is empty.
  m_path->Push(kElementLocation, "Element");
  m_path->Push(6, "Subject");
  for (const Case& c : cases) {
    ASSERT_EQ(SetSearchTexts(&m_run, "old", c.replacement, 0), 0u);
    m_driver.ExpectDialog(IDD_DAXR_REPLACE, [&c](CDialogHandle& d) {
      EXPECT_EQ(Caption(d), c.caption);
      EXPECT_EQ(d.Text(IDC_DAXR_LOCATION), c.location);
      EXPECT_EQ(d.Text(IDC_DAXR_REPLACE_LABEL), c.replaceWith);
      // Nothing was replaced, so Cancel ends the window without a question and the result is
      // STATUS_STOPPED.
      d.Click(IDCANCEL);
    });
    std::string written;
    EXPECT_EQ(Decide(c.kind, "old", 0, &written, c.located ? m_path : nullptr), STATUS_STOPPED);
  }
}

TEST_F(ReplaceWindow, TheEditorIsColouredByPartKind) {
  struct Case {
    int32_t kind;
    std::string text;
    int lexer;
    int keywordStyle;  // of the first byte once shown
  };
  // With SCLEX_CONTAINER Scintilla leaves the styling to the program, which is how script and
  // formulas are coloured here. Java uses Scintilla's own C++ lexer, and SCLEX_NULL leaves plain
  // text in style 0 even though it begins with the same "Print" as the script.
  const Case cases[] = {
      {TEXT_PART_SCRIPT, "Print old", SCLEX_CONTAINER, 13},
      {TEXT_PART_FORMULA, "@If(old)", SCLEX_CONTAINER, 13},
      {TEXT_PART_JAVA_FILE, "class old", SCLEX_CPP, 5},
      {TEXT_PART_TEXT, "Print old", SCLEX_NULL, 0},
  };
  for (const Case& c : cases) {
    m_driver.ExpectDialog(IDD_DAXR_REPLACE, [&c](CDialogHandle& d) {
      EXPECT_EQ(SendMessage(Editor(d), SCI_GETLEXER, 0, 0), c.lexer) << c.kind;
      // Showing the editor styles what it shows.
      EXPECT_TRUE(d.Screenshot(ScreenshotPath(("replace_window_kind" + std::to_string(c.kind) + ".png").c_str())));
      // Byte 0 belongs to "Print", "@If" or "class". It is read after the screenshot because text
      // that has not been painted may still have no style.
      EXPECT_EQ(SendMessage(Editor(d), SCI_GETSTYLEAT, 0, 0), c.keywordStyle) << c.kind;
      d.Click(IDCANCEL);
    });
    std::string written;
    EXPECT_EQ(Decide(c.kind, c.text, 0, &written), STATUS_STOPPED) << c.kind;
  }
}

TEST(ReplaceWindowLayout, ThePreviewAndTheEditorShareTheHeight) {
  struct Case {
    bool preview;
    ReplaceLayout layout;
  };
  // Boxes are x, y, width and height. The row stands one margin of 7 above the bottom, 400 - 7 -
  // 23 = 370. Three buttons run from the left, 7, 89 and 171, and two are set from the right, 600
  // - 7 - 75 = 518 and 436. The preview does not affect them.
  const LayoutBox buttonRow[SLOT_COUNT] = {
      {7, 370, 75, 23}, {89, 370, 75, 23}, {171, 370, 75, 23}, {436, 370, 75, 23}, {518, 370, 75, 23}};
  // Without a preview the editor runs from 20 to 356. With one, the 349 from 7 to 356 lose a 7
  // margin and a 13 label line, and the remaining 329 are halved to 164 each, rounded down. The
  // label is 200 wide against the right margin, at 393, and the location takes the 379 left beside
  // it.
  const Case cases[] = {
      {true, {{7, 7, 586, 164}, {7, 178, 379, 13}, {393, 178, 200, 13}, {7, 191, 586, 164}, {}}},
      {false, {{}, {7, 7, 379, 13}, {393, 7, 200, 13}, {7, 20, 586, 336}, {}}},
  };
  for (const Case& c : cases) {
    const ReplaceLayout layout = ComputeReplaceLayout({600, 400, 0, 13, 75, 23, 200, c.preview});
    EXPECT_EQ(layout.preview, c.layout.preview) << c.preview;
    EXPECT_EQ(layout.location, c.layout.location) << c.preview;
    EXPECT_EQ(layout.replaceLabel, c.layout.replaceLabel) << c.preview;
    EXPECT_EQ(layout.editor, c.layout.editor) << c.preview;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) EXPECT_EQ(layout.buttons[slot], buttonRow[slot]) << slot;
  }
}

TEST_F(ReplaceWindow, SizeLimitAndPlacementKeptBetweenWindows) {
  RECT first{};
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [&first](CDialogHandle& d) {
    MINMAXINFO info{};
    // Windows sends this message before a user's resize. Sending it by hand reads the limits
    // without dragging the frame. The minimum width follows the real button width, so it has to
    // leave room for a row of five.
    SendMessage(d.Hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const RECT button = d.Rect(IDC_DAXR_FIND_NEXT);
    EXPECT_EQ(info.ptMinTrackSize.x, 5 * (button.right - button.left) + REPLACE_MIN_TRACK_EXTRA);
    EXPECT_EQ(info.ptMinTrackSize.y, REPLACE_MIN_TRACK_HEIGHT);
    EXPECT_EQ(d.Rect(IDC_DAXR_EDITOR).left, REPLACE_LAYOUT_MARGIN);
    SetWindowPos(d.Hwnd(), nullptr, 40, 50, 700, 420, SWP_NOZORDER);
    // The rectangle is read back after the move, so the test compares with the size the window
    // really took, even if the request was adjusted.
    GetWindowRect(d.Hwnd(), &first);
    d.Click(IDCANCEL);
  });
  std::string written;
  Decide(TEXT_PART_TEXT, "old", 0, &written);
  CKRVString stored;
  ASSERT_TRUE(ReadIniString(DAXR_SETTINGS_SECTION, WINDOW_PLACEMENT_KEY, &stored));
  // The order is top, left, bottom, right and then 0. A window that took the requested place
  // exactly is stored as "50,40,470,740,0".
  EXPECT_EQ(std::string(stored.GetText()), std::to_string(first.top) + "," + std::to_string(first.left) + "," +
                                               std::to_string(first.bottom) + "," + std::to_string(first.right) + ",0");

  // The next window opens where the last one was; one placed off every screen is not moved there.
  struct Case {
    std::string stored;
    bool applied;
  };
  // The second entry describes a window 700 wide and 400 high at -30000, a usable size in a place
  // no screen covers. It must be ignored, and the window must still open within reach.
  const Case cases[] = {{stored.GetText(), true}, {"-30000,-30000,-29600,-29300,0", false}};
  for (const Case& c : cases) {
    // The setting is written anew for each case, because closing a window stores its placement and
    // would replace the value under test.
    ASSERT_EQ(WriteIniString(DAXR_SETTINGS_SECTION, WINDOW_PLACEMENT_KEY, CKRVString(c.stored.c_str())), 0u);
    m_driver.ExpectDialog(IDD_DAXR_REPLACE, [&first, &c](CDialogHandle& d) {
      RECT now{};
      GetWindowRect(d.Hwnd(), &now);
      EXPECT_EQ(now.left == first.left && now.top == first.top && now.right == first.right, c.applied) << c.stored;
      EXPECT_GT(now.left, -1000) << c.stored;
      d.Click(IDCANCEL);
    });
    Decide(TEXT_PART_TEXT, "old", 0, &written);
  }
}

// The match is shown as the window opens: from its line's start when the line fits up to the
// match, else scrolled just far enough to show the whole match; a match further down is on screen.
TEST_F(ReplaceWindow, TheMatchIsShownFromItsLineStart) {
  Search("Widget", "Gadget", SEARCH_MODE_FIND);
  struct Case {
    const char* name;
    std::string text;
    bool fromLineStart;
  };
  std::string lines;
  for (int line = 0; line < 60; ++line) lines += line == 45 ? "the Widget\r\n" : "line\r\n";
  const Case cases[] = {
      {"a short line", "Static text about the Widget catalogue.", true},
      {"a match past the window's width", std::string(300, 'x') + " Widget", false},
      {"a match far down", lines, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_driver.ExpectDialog(IDD_DAXR_REPLACE, [&c](CDialogHandle& d) {
      const HWND editor = Editor(d);
      const LRESULT start = SelectionStart(d), end = SendMessage(editor, SCI_GETSELECTIONEND, 0, 0);
      EXPECT_EQ(Selected(d), "Widget");
      // A horizontal offset of 0 means the line is shown from its start. With 300 characters in
      // front of the match, the offset must be above 0.
      EXPECT_EQ(SendMessage(editor, SCI_GETXOFFSET, 0, 0) == 0, c.fromLineStart);
      const RECT pane = d.Rect(IDC_DAXR_EDITOR);
      // Both ends of the selection have to lie within the editor's width, so a match that is cut
      // off at either edge fails.
      EXPECT_GE(SendMessage(editor, SCI_POINTXFROMPOSITION, 0, start), 0);
      EXPECT_LE(SendMessage(editor, SCI_POINTXFROMPOSITION, 0, end), pane.right - pane.left);
      const LRESULT line = SendMessage(editor, SCI_LINEFROMPOSITION, start, 0);
      const LRESULT first = SendMessage(editor, SCI_GETFIRSTVISIBLELINE, 0, 0);
      // The visible lines run from first up to, but not including, first plus the lines on screen,
      // hence the strict comparison at the lower end.
      EXPECT_LE(first, line);
      EXPECT_LT(line, first + SendMessage(editor, SCI_LINESONSCREEN, 0, 0));
      d.Click(IDC_DAXR_FIND_NEXT);
    });
    std::string written;
    EXPECT_EQ(Decide(TEXT_PART_TEXT, c.text, 0, &written), 0u);
  }
}

}  // namespace
