// The location path: unwinding with pins and transient marks, its text, the detail-kind
// rule, and its report lines.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/location/BodyRewriter.h"
#include "richtext/location/LocationPath.h"
#include "rivov/status.h"

namespace {

std::string Text(const CKRVLocationPath& path) {
  char text[LOCATION_TEXT_BUFFER];
  path.Format(text);
  return text;
}

// Uses an entry that belongs to no path, so the text depends on its code and name alone.
std::string Display(int32_t code, const char* name) {
  LocationEntry entry;
  entry.code = code;
  entry.name.SetCString(name);
  CKRVString text;
  entry.GetDisplayText(&text);
  return text.GetText();
}

TEST(LocationPath, DisplaysWordsAndNames) {
  // Code 4 shows a word with the name in quotes, while 7 shows the bare name. An empty name drops
  // the quotes, and an unknown code still shows the name it has.
  EXPECT_EQ(Display(4, "Status"), "Field 'Status'");
  EXPECT_EQ(Display(7, "Main"), "Main");
  EXPECT_EQ(Display(3, ""), "");
  EXPECT_EQ(Display(97, ""), "Outline Entry");
  EXPECT_EQ(Display(0, "x"), "Unknown object! 'x'");
  EXPECT_EQ(Display(98, ""), "Unknown object!");
}

TEST(LocationPath, FormatsEntriesAndTheDetailKind) {
  CKRVLocationPath path;
  EXPECT_EQ(Text(path), "");
  path.Push(87);
  EXPECT_EQ(Text(path), "Query");
  path.Push(88);
  path.SetDetailKind(8);
  EXPECT_EQ(Text(path), "Query\\In Folder\\Name");

  CKRVLocationPath unnamed;
  unnamed.Push(7, "Main");
  unnamed.Push(3, "");
  // An entry without text still takes up its level, so the separator remains at the end.
  EXPECT_EQ(Text(unnamed), "Main\\");

  CKRVLocationPath unknown;
  unknown.Push(2);
  unknown.SetDetailKind(216);
  EXPECT_EQ(Text(unknown), "Button\\Unknown property!");
}

TEST(LocationPath, FormatsARangeWithASeparator) {
  CKRVLocationPath path;
  path.SetDetailKind(13);
  // A detail kind on an empty path keeps its separator in front.
  EXPECT_EQ(Text(path), "\\Title");
  path.Push(7, "Main");
  path.Push(2);
  path.Push(4, "Total");
  // Set after the pushes, because a push resets the detail kind to 0.
  path.SetDetailKind(63);
  char text[LOCATION_TEXT_BUFFER];
  // The detail kind counts as the last of four levels, 0 to 3. A count of 0 runs to the end and a
  // negative start counts from the end, so -2 begins at level 2. A start before the first level,
  // such as -9, is moved to 0; one past the last gives an empty text.
  const struct {
    int start, count;
    std::string expected;
  } cases[] = {
      {0, 0, "Main / Button / Field 'Total' / Default Value"},
      {1, 2, "Button / Field 'Total'"},
      {-2, 0, "Field 'Total' / Default Value"},
      {-1, 1, "Default Value"},
      {-9, 1, "Main"},
      {3, 5, "Default Value"},
      {4, 0, ""},
  };
  for (const auto& c : cases) {
    // The buffer is used again for each case, so the empty result must be written too, or the text
    // of the case before would remain.
    path.Format(text, " / ", c.start, c.count);
    EXPECT_EQ(std::string(text), c.expected) << c.start << " " << c.count;
  }
}

TEST(LocationPath, FormatCutsToTheBuffer) {
  CKRVLocationPath path;
  const std::string longName(700, 'n');
  path.Push(7, longName.c_str());
  path.Push(7, longName.c_str());
  const std::string text = Text(path);
  // Two names of 700 and a separator would need 1401 characters. The text fills the buffer up to
  // its last byte, which holds the terminator.
  EXPECT_EQ(text.size(), LOCATION_TEXT_BUFFER - 1);
  EXPECT_EQ(text.substr(0, 701), longName + "\\");
}

TEST(LocationPath, UnwindStopsAtPinnedAndLastingEntries) {
  CKRVLocationPath path;
  path.Push(7, "Form");
  path.SetTopPinned(true);
  path.MarkTopTransient();  // pinned wins over transient
  path.Push(87);
  path.MarkTopTransient();
  path.Push(85);
  path.MarkTopTransient();
  // Works down from the top: 85 and 87 go, and the pinned entry stops it although it is transient
  // too.
  path.Unwind();
  ASSERT_EQ(path.GetDepth(), 1u);
  EXPECT_EQ(path.GetEntry(0).name.GetText(), std::string("Form"));

  path.Push(6, "Body");  // not transient
  // The lasting entry on top stops this at once, so the depth stays at 2.
  path.Unwind();
  EXPECT_EQ(path.GetDepth(), 2u);
  EXPECT_EQ(CKRVLocationPath::Pop(&path), 0u);
  EXPECT_EQ(CKRVLocationPath::Pop(&path), 0u);  // pinned or not
  EXPECT_EQ(path.GetDepth(), 0u);
  // Popping an empty path, or none at all, is not an error.
  EXPECT_EQ(CKRVLocationPath::Pop(&path), 0u);
  EXPECT_EQ(CKRVLocationPath::Pop(nullptr), 0u);
}

TEST(LocationPath, TopMatchesIgnoringCase) {
  CKRVLocationPath path;
  EXPECT_EQ(CKRVLocationPath::TopMatches(&path, 4, "Status", 6), MSG_ENTRY_NOT_FOUND);
  path.Push(4, "Status");
  EXPECT_EQ(CKRVLocationPath::TopMatches(&path, 4, "status", 6), 0u);
  // Six characters of "statusX" are compared, so the X does not matter.
  EXPECT_EQ(CKRVLocationPath::TopMatches(&path, 4, "statusX", 6), 0u);  // the length counts
  EXPECT_EQ(CKRVLocationPath::TopMatches(&path, 9, "Status", 6), MSG_ENTRY_NOT_FOUND);
  // The given length must cover the whole entry name; a matching beginning is not enough.
  EXPECT_EQ(CKRVLocationPath::TopMatches(&path, 4, "Stat", 4), MSG_ENTRY_NOT_FOUND);
  // Without a path everything counts as a match, while an empty path matches nothing.
  EXPECT_EQ(CKRVLocationPath::TopMatches(nullptr, 4, "x", 1), 0u);
}

TEST(LocationPath, KindLineFollowsTheDetailKindRule) {
  LogCapture log;
  CKRVLocationPath path;
  path.Push(4, "Total");
  path.SetDetailKind(12);
  path.ReportLine(1, "found");
  EXPECT_TRUE(path.IsKindLineWritten());
  // Setting the same kind again keeps the line marked as written; a different kind clears the
  // mark.
  path.SetDetailKind(12);
  EXPECT_TRUE(path.IsKindLineWritten());
  path.SetDetailKind(13);
  EXPECT_FALSE(path.IsKindLineWritten());

  path.SetDetailKind(0);
  path.ReportLine(1, "plain");  // no kind: no kind line
  EXPECT_FALSE(path.IsKindLineWritten());
  path.SetDetailKind(4);
  path.ReportLine(1, "again");
  EXPECT_TRUE(path.IsKindLineWritten());
  path.Push(2);  // a new entry needs its own kind line
  EXPECT_FALSE(path.IsKindLineWritten());
  EXPECT_EQ(path.GetDetailKind(), 0);
}

TEST(LocationPath, LogLineIndentsAndLevels) {
  LogCapture log;
  CKRVLocationPath path;
  path.SetIndentText("  ");
  // Indent 3 puts the two-space text in front three times. In the level, 0x2000 comes out as
  // 0x20000 and 0x1000 as 0x10000, the low digits stay, and 0x8000 does not reach the host.
  path.LogLine("text", 3, 0xA002);
  path.LogLine("kind", 0, 0x9001);
  path.LogLine("plain", 1, 0x0003);
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].text, "      text");
  EXPECT_EQ(log.Lines()[0].level, 0x20002);
  EXPECT_EQ(log.Lines()[1].level, 0x10001);
  EXPECT_EQ(log.Lines()[2].text, "  plain");
  EXPECT_EQ(log.Lines()[2].level, 3);
}

TEST(LocationPath, ReportWritesHeadersOnceThenLines) {
  LogCapture log;
  CKRVLocationPath path;
  path.SetIndentText(".");
  path.Push(7, "Main");
  path.Push(2);
  path.SetDetailKind(13);
  path.ReportLine(1, "first");
  path.ReportLine(1, "second");
  // Replaces the button while "Main" stays, so the third report writes headers for the new entry
  // and kind but not for "Main" again.
  CKRVLocationPath::Pop(&path);
  path.Push(4, "Total");
  path.SetDetailKind(63);
  path.ReportLine(2, "third");

  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  const std::vector<std::string> expected = {
      "Main", ".Button", "..Title", "...first", "...second", ".Field 'Total'", "..Default Value", "...third"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(log.Lines()[0].level, 0x20001);
  EXPECT_EQ(log.Lines()[2].level, 0x10001);
  EXPECT_EQ(log.Lines()[7].level, 2);
}

// A caller's line kind above the level bits reaches the host with its line only.
TEST(LocationPath, ALineKindRidesWithItsLineAlone) {
  LogCapture log;
  CKRVLocationPath path;
  path.Push(7, "Main");
  path.SetDetailKind(13);
  path.ReportLine(0x200001, "skipped");
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].level, 0x20001);
  EXPECT_EQ(log.Lines()[1].level, 0x10001);
  EXPECT_EQ(log.Lines()[2].level, 0x200001);
}

TEST(LocationPath, DeferredLineWaitsForDestroy) {
  LogCapture log;
  CKRVLocationPath* path = nullptr;
  // Created through the factory, since Destroy is what writes the held line.
  ASSERT_EQ(CKRVLocationPath::Create(&path), 0u);
  path->Push(7, "Main");
  path->SetDetailKind(12);
  path->ReportLine(1, "match");
  path->ReportLine(0x8001, "held one");
  path->ReportLine(0x8001, "held two");  // replaces the first
  // Entry, kind and "match" make three lines; the two held ones are not among them.
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(CKRVLocationPath::Destroy(path), 0u);
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[3].text, "held two");
  EXPECT_EQ(CKRVLocationPath::Destroy(nullptr), 0u);
}

TEST(LocationPath, DeferredLineWithStaleHeadersIsWrittenAtOnce) {
  LogCapture log;
  CKRVLocationPath path;
  path.Push(7, "Main");
  // The header for "Main" has not been written yet, so the line is not held back. It comes out at
  // once and without that header.
  path.ReportLine(0x8000, "now");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "now");
}

// An editor that records the path it is given and leaves a transient entry behind.
class RecordingEditor : public IKRVBodyRewriter {
 public:
  KRVSTATUS Save(NOTEHANDLE, uint32_t, CKRVLocationPath* path, TextRewriteCallback, void*) override {
    if (!path) return 42;
    // Read before the Unwind below. The depth test comes first so that an empty path is not read
    // at index -1.
    pinnedDuringSave = path->GetDepth() && (path->GetEntry(path->GetDepth() - 1).flags & LOCATION_PINNED);
    // Would remove the caller's transient entry if it were not pinned.
    path->Unwind();
    path->Push(23);
    path->MarkTopTransient();
    return 42;
  }
  bool pinnedDuringSave = false;
};

TEST(LocationPath, PinnedRewriteKeepsTheElementEntry) {
  CKRVLocationPath path;
  path.Push(7, "Shared");
  path.MarkTopTransient();
  RecordingEditor editor;
  EXPECT_EQ(RewriteWithPinnedLocation(&editor, 0, 0x400, &path, nullptr, nullptr), 42u);
  // The entry was pinned for the duration of the save. Afterwards the editor's own entry is gone,
  // the pin is off and the transient mark is still there; the 42 is handed back as it came.
  EXPECT_TRUE(editor.pinnedDuringSave);
  ASSERT_EQ(path.GetDepth(), 1u);
  EXPECT_EQ(path.GetEntry(0).flags, LOCATION_TRANSIENT);
  // A missing path is passed on to the editor as it is.
  EXPECT_EQ(RewriteWithPinnedLocation(&editor, 0, 0x400, nullptr, nullptr, nullptr), 42u);
}

}  // namespace
