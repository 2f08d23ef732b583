// Shared pieces of the report tests: the controlled database and its log from the
// operations fixture, a report database, and its documents read back.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "OperationsFixture.h"
#include "rivov/time.h"

// `time` moved `seconds` back (forward when negative), across midnight when it must.
inline TIMEDATE SecondsEarlier(const TIMEDATE& time, int32_t seconds) {
  const int64_t hundredths = static_cast<int64_t>(time.Innards[1]) * TIME_HUNDREDTHS_PER_DAY + time.Innards[0] -
                             static_cast<int64_t>(seconds) * 100;
  TIMEDATE moved{};
  TimeValueConvert(static_cast<int32_t>(hundredths / TIME_HUNDREDTHS_PER_DAY),
                   static_cast<int32_t>(hundredths % TIME_HUNDREDTHS_PER_DAY), &moved);
  return moved;
}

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
