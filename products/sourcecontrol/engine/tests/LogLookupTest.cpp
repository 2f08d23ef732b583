// Reading the log through its lookup views: an element's latest entry and history, the
// label list, the change list between two times, the views by path of older logs, and a
// log without lookup views.
#include <gtest/gtest.h>

#include <string>

#include "core/items/IdentifierText.h"
#include "core/items/SourceControlItemNames.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "NolvaLogFixture.h"

namespace {

// Writes entries to a real log and reads them back through the lookup functions: latest entry,
// history ids, label list and change list. The helpers wrap a write or a read and hand back note
// ids, counts or times to compare. The tests share the log in m_context, which two of them replace
// to see how the same calls behave on another kind of log. Order matters, because revisions and
// newest-first lists follow the sequence of the writes.
class LogLookupTest : public NolvaLogFixture {
 protected:
  // Finds the id of the entry just written by taking the front of the list, which relies on the
  // newest label coming first. An empty list gives 0.
  NOTEID Label(NOTEID element, const char* comment, const char* label) {
    EXPECT_EQ(Write(element, NOLVA_LOG_LABEL, comment, nullptr, label), 0u);
    std::vector<LogLabelEntry> labels;
    ListLabels(*m_context, labels);
    return labels.empty() ? 0 : labels.front().noteId;
  }
  uint32_t HistoryCount(NOTEID element, bool withLabels) {
    CINAPNoteHandle note(Open(m_orders, element), true);
    CINAPTableHandle table;
    const KRVSTATUS status = CollectHistoryIds(*m_context, &table.handle, note.handle, withLabels);
    // The call fills the raw handle, so the wrapper has to be told afterwards that it owns the
    // table. Without this the table would not be freed, and with no table there is nothing to own.
    table.owns = table.handle != NULLHANDLE;
    EXPECT_EQ(status, 0u);
    return table.owns ? IdTableCount(table.handle) : 0;
  }
  TIMEDATE TimeOf(NOTEID logId) {
    CINAPNoteHandle entry(Open(m_context->logDatabase, logId), true);
    TIMEDATE time{};
    ItemGetTime(entry.handle, SOURCE_CONTROL_TIME_ITEM, &time);
    return time;
  }
  static TIMEDATE Later(TIMEDATE time) {
    // One step of the low part is the smallest move in time, enough to put the entry itself before
    // a range that starts here.
    ++time.Innards[0];
    return time;
  }
};

TEST_F(LogLookupTest, LatestEntryAndHistoryOfAnElement) {
  const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Main")}});
  const NOTEID other = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Other")}});
  KRVSTATUS status = 0;
  // An element without entries gives STATUS_NOT_FOUND, a status callers must be ready for on a
  // first check-in.
  Latest(form, &status);
  EXPECT_EQ(status, STATUS_NOT_FOUND);
  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
  ASSERT_EQ(Write(other, NOLVA_LOG_HISTORY), 0u);
  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
  Label(form, "", "Release 1");
  LogLatestEntry latest = Latest(form, &status);
  EXPECT_EQ(status, 0u);
  // The entry of the other form and the label are not counted: the two history entries alone make
  // revision 2.
  EXPECT_EQ(latest.revision, 2u);
  EXPECT_FALSE(latest.deleted);
  EXPECT_EQ(HistoryCount(form, false), 2u);
  // Two history entries and one label.
  EXPECT_EQ(HistoryCount(form, true), 3u);
  ASSERT_EQ(Write(form, NOLVA_LOG_DELETE), 0u);
  latest = Latest(form);
  EXPECT_TRUE(latest.deleted);
  // A deletion entry carries no revision, so the number falls back to 0 although two revisions
  // came before.
  EXPECT_EQ(latest.revision, 0u);
}

TEST_F(LogLookupTest, LabelsShowLabelCutCommentOrTime) {
  const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Main")}});
  // 90 characters in all. The first 77, which are 70 of 'a' and 7 of 'b', plus "..." make exactly
  // 80, the longest text shown uncut.
  const std::string longComment = std::string(70, 'a') + std::string(20, 'b');
  struct Case {
    const char* name;
    std::string comment;
    const char* label;
    std::string shown;
  };
  const Case cases[] = {
      {"label", "why", "Release 1", "Release 1"},
      {"long comment cut", longComment, "", longComment.substr(0, 77) + "..."},
      {"comment of 80 characters kept", std::string(80, 'c'), "", std::string(80, 'c')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NOTEID id = Label(form, c.comment.c_str(), c.label);
    std::vector<LogLabelEntry> labels;
    ASSERT_EQ(ListLabels(*m_context, labels), 0u);
    ASSERT_FALSE(labels.empty());
    // The log keeps the labels of earlier rounds, so the front entry has to be the one of this
    // round.
    EXPECT_EQ(labels.front().noteId, id);
    EXPECT_EQ(std::string(labels.front().label.GetText()), c.shown);
  }
  // Without label and comment the label is the time.
  const NOTEID id = Label(form, "", "");
  std::vector<LogLabelEntry> labels;
  ListLabels(*m_context, labels);
  CKRVString timeText;
  FormatTimeDateText(TimeOf(id), timeText);
  EXPECT_STREQ(labels.front().label, timeText);
  // Three labels from the table and the one without a text.
  EXPECT_EQ(labels.size(), 4u);
}

TEST_F(LogLookupTest, ChangeListHoldsTheEntryBeforeTheRangeFirst) {
  const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Main")}});
  const NOTEID fresh = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Fresh")}});
  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
  // The id is taken right after the write, while this entry is still the latest.
  const NOTEID before = Latest(form).noteId;
  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
  const NOTEID second = Latest(form).noteId;
  ASSERT_EQ(Write(fresh, NOLVA_LOG_HISTORY), 0u);
  ASSERT_EQ(Write(form, NOLVA_LOG_DELETE), 0u);
  const NOTEID third = Latest(form).noteId;
  TIMEDATE end{};
  // A range open towards the future, so the end cuts nothing off.
  TimeConstantSet(TIME_CONSTANT_LATEST, &end);
  LogChangeList changes;
  // The range starts just after the first entry. That entry is still expected in the list, as the
  // state the later changes start from.
  ASSERT_EQ(BuildChangeList(*m_context, Later(TimeOf(before)), end, changes), 0u);
  // The size is checked before the lookups below, because operator[] on a map adds an empty list
  // for a missing key and would change the count.
  ASSERT_EQ(changes.size(), 2u);
  CINAPNoteHandle element(Open(m_orders, form), true);
  const std::vector<LogChange>& entries = changes[LogUnidText(element.handle)];
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].noteId, before);
  EXPECT_EQ(entries[1].noteId, second);
  EXPECT_EQ(entries[2].noteId, third);
  CINAPNoteHandle freshNote(Open(m_orders, fresh), true);
  EXPECT_EQ(changes[LogUnidText(freshNote.handle)].size(), 1u);  // nothing before the range
}

TEST_F(LogLookupTest, OlderLogsAreReadThroughTheViewsByPath) {
  UseLog(NOLVA_LOG_BY_PATH_TEMPLATE_FILE, "oldlog.nsf");
  const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Main")}});
  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
  Label(form, "", "Release 1");
  // Starts as 1 so that the 0 expected below must have been written by the call.
  KRVSTATUS status = 1;
  EXPECT_EQ(Latest(form, &status).revision, 2u);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(HistoryCount(form, true), 3u);
  std::vector<LogLabelEntry> labels;
  EXPECT_EQ(ListLabels(*m_context, labels), 0u);
  EXPECT_EQ(labels.size(), 1u);
}

TEST_F(LogLookupTest, LogWithoutLookupViewsIsRefused) {
  const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Main")}});
  DbClose(m_context->logDatabase);
  // Takes the place of the log just closed, in the same context, so the calls below meet a
  // database without the lookup views.
  m_context->logDatabase = rivov::testkit::CreateDatabase("plain.nsf");
  KRVSTATUS status = 0;
  Latest(form, &status);
  EXPECT_EQ(status, MSG_NOLVA_LOG_VIEW_MISSING);
  std::vector<LogLabelEntry> labels;
  EXPECT_EQ(ListLabels(*m_context, labels), MSG_NOLVA_LOG_VIEW_MISSING);
  LogChangeList changes;
  TIMEDATE any{};
  EXPECT_EQ(BuildChangeList(*m_context, any, any, changes), MSG_NOLVA_LOG_VIEW_MISSING);
  CINAPNoteHandle note(Open(m_orders, form), true);
  CINAPTableHandle table;
  EXPECT_EQ(CollectHistoryIds(*m_context, &table.handle, note.handle, true), MSG_NOLVA_LOG_VIEW_MISSING);
  // Ownership follows the handle even after a failure, so a table that was already made would
  // still be freed.
  table.owns = table.handle != NULLHANDLE;
  // The first history entry is still written: the element has none to continue from.
  EXPECT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
}

}  // namespace
