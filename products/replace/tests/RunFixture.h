// Whole runs over a test database: a host that records log lines, boxes and the status text
// and answers questions from a script, a note set and a design-type selection, and the
// steps of a run from begin to end.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "DaxrFixture.h"
#include "core/messages/MessageText.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "design/notesets/NoteSet.h"
#include "match/MatchSegments.h"
#include "pass/SearchNote.h"
#include "replace/PartWriter.h"
#include "rivov/compound_text.h"
#include "run/SearchRun.h"

class RunFixture : public DaxrFixture {
 protected:
  void SetUp() override {
    DaxrFixture::SetUp();
    s_self = this;
    InstallHostUICallback(Host);
    m_run.keepCallbacks = 1;
    m_selection.typeFlags[DESIGN_KIND_FORM] = 1;  // forms only
    m_run.designSelection = &m_selection;
  }
  void TearDown() override {
    s_self = nullptr;
    m_run.noteSet = nullptr;
    m_set.reset();
    DaxrFixture::TearDown();
  }

  // A form titled `title` with an empty body, unsaved.
  NOTEHANDLE NewForm(const std::string& title) { return NewFormIn(m_db, title); }
  static NOTEHANDLE NewFormIn(DBHANDLE db, const std::string& title) {
    NOTEHANDLE note = NewNoteIn(db, NOTE_CLASS_FORM);
    EXPECT_EQ(ItemSetText(note, "$TITLE", title.data(), static_cast<uint16_t>(title.size())), NOERROR);
    const rivov::testkit::RichTextBody body = rivov::testkit::StartRichTextBody(note, "$Body", "Normal", "Arial", 0x21);
    EXPECT_EQ(CompoundTextClose(body.builder), NOERROR);
    return note;
  }
  NOTEID AddForm(const std::string& title) { return SaveAndClose(NewForm(title)); }
  static NOTEID AddFormIn(DBHANDLE db, const std::string& title) { return SaveAndClose(NewFormIn(db, title)); }
  void LoadNoteSet() {
    ASSERT_EQ(CKRVNoteSet::Create(m_db, NOTESET_BY_SEARCH | NOTESET_PROFILES | NOTESET_ORDER_LIBRARIES, &m_set), 0u);
    m_run.noteSet = m_set.get();
  }
  // Begin, run and end; the run's status.
  KRVSTATUS Run(int32_t scope) {
    m_run.scope = scope;
    m_log.clear();
    InstallHostUICallback(Host);  // the end of a run clears it
    EXPECT_EQ(m_run.BeginRun(), 0u);
    const KRVSTATUS status = m_run.RunSearch();
    m_run.EndRun();
    return status;
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : m_log)
      if (l == line) return true;
    return false;
  }
  size_t CountLogged(const std::string& line) const {
    size_t count = 0;
    for (const std::string& l : m_log) count += l == line;
    return count;
  }
  static std::string Text(KRVSTATUS id) {
    CKRVString text;
    LoadMessageString(id, &text);
    return text.GetText();
  }
  static std::string Title(DBHANDLE db, NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    char title[256] = {};
    ItemGetText(note, "$TITLE", title, sizeof title);
    NoteClose(note);
    return title;
  }
  static uint32_t Sequence(DBHANDLE db, NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    ORIGINATORID oid{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
    NoteClose(note);
    return oid.Sequence;
  }

  // The decision of Find runs: every match replaced.
  static KRVSTATUS ReplaceEvery(int32_t kind, const CKRVString&, MatchSegmentList& segments, SearchRun* run,
                                uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path) {
    for (MatchSegment& segment : segments.segments) segment.marked = segment.isMatch;
    return WriteResult(ReplacePart{kind, flags, &segments, run, out, path}, false).result;
  }

  // Log lines as "level|text", boxes as "box|text"; questions answered from m_answers
  // (Yes when none is left).
  static HUIVALUE Host(uint16_t kind, HUIVALUE a, HUIVALUE b) {
    RunFixture* self = s_self;
    if (!self) return 0;
    if (kind == HUI_LOG) self->m_log.push_back(std::to_string(a) + "|" + reinterpret_cast<const char*>(b));
    if (kind == HUI_STATUS_TEXT) self->m_status = reinterpret_cast<const char*>(a);
    if (kind != HUI_MESSAGE_BOX) return 0;
    self->m_log.push_back("box|" + std::string(reinterpret_cast<const char*>(a)));
    if (self->m_answers.empty()) return HUI_RESULT_YES;
    const HUIVALUE answer = self->m_answers.front();
    self->m_answers.pop_front();
    return answer;
  }

  std::unique_ptr<CKRVNoteSet> m_set;
  DesignTypeSelection m_selection;
  std::deque<HUIVALUE> m_answers;
  std::string m_status;
  static inline RunFixture* s_self = nullptr;
};
