// Shared pieces of the report tests: the controlled database and its log from the
// operations fixture, a report database, and its documents read back.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "OperationsFixture.h"

class ReportFixture : public OperationsFixture {
 protected:
  void SetUp() override {
    OperationsFixture::SetUp();
    m_report = rivov::testkit::CreateDatabase("report.nsf", "Report");
  }
  void TearDown() override {
    if (m_report) DbClose(m_report);
    OperationsFixture::TearDown();
  }
  // Runs `read` on every document of the report database, open.
  void ForEachReportDocument(const std::function<void(NOTEID, NOTEHANDLE)>& read) {
    std::vector<NOTEID> ids;
    DbSearch(
        m_report, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
        [](void* out, const SEARCH_MATCH* match, const void*) -> STATUS {
          static_cast<std::vector<NOTEID>*>(out)->push_back(match->ID);
          return NOERROR;
        },
        &ids, nullptr);
    for (NOTEID id : ids) {
      CINAPNoteHandle note;
      ASSERT_EQ(NoteOpenById(m_report, id, 0, &note.handle), NOERROR);
      note.owns = true;
      read(id, note.handle);
    }
  }
  static std::string Read(NOTEHANDLE note, const char* item) {
    CKRVString text;
    ReadTextItem(note, item, text);
    return text.GetText();
  }

  DBHANDLE m_report = NULLHANDLE;
};
