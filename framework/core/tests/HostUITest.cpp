// The host-callback slots, report lines, the default handling of questions and the box
// result mapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "core/hostui/MessageBoxes.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "rivov/status.h"

namespace {

// One call as the callback saw it. The text is copied into a std::string, so a test can read the
// line after the callback has returned, whatever the sender does with its buffer.
struct Request {
  uint16_t kind;
  HUIVALUE a;
  std::string text;  // b as a text for kind 1
};

std::vector<Request> g_requests;
HUIVALUE g_answer = 0;

// b is read as a C string for HUI_LOG alone. Other kinds may carry a plain number there: the tests
// send HUI_STATUS_TEXT with b = 0, which would be a null pointer if it were turned into a string.
HUIVALUE Recorder(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  g_requests.push_back({kind, a, kind == HUI_LOG ? reinterpret_cast<const char*>(b) : ""});
  return g_answer;
}

// Records through Recorder as well, so the counter behind userData is what tells the two slots
// apart: a request without a count came through the context-free one.
HUIVALUE RecorderWithData(uint16_t kind, HUIVALUE a, HUIVALUE b, void* userData) {
  *static_cast<int*>(userData) += 1;
  return Recorder(kind, a, b);
}

class HostUI : public ::testing::Test {
 protected:
  void SetUp() override {
    g_requests.clear();
    // Any answer but 0 will do. Empty slots answer 0, so a 7 coming back proves that the
    // callback's own answer was handed on.
    g_answer = 7;
    // The report tests compare whole English sentences, so the language is fixed before each test.
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  }
  void TearDown() override { ClearHostUICallback(); }
};

TEST_F(HostUI, EmptySlotsAnswerZero) {
  EXPECT_EQ(SendHostUI(HUI_CHECK_BREAK, 0, 0), 0);
  EXPECT_EQ(ReportMessage(HUI_LEVEL_ERROR, MSG_NOTE_ERROR, "a", "b", "c"), 0);
}

TEST_F(HostUI, OnlyTheContextFreeSlotIsCalledWhenBothAreSet) {
  int calls = 0;
  HostUICallback = Recorder;
  HostUICallbackWithData = RecorderWithData;
  HostUIUserData = &calls;
  EXPECT_EQ(SendHostUI(HUI_STATUS_TEXT, 0, 0), 7);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(g_requests.size(), 1u);
  // With the context-free slot empty, the same send now reaches the slot with data, and the
  // counter goes from 0 to 1.
  HostUICallback = nullptr;
  EXPECT_EQ(SendHostUI(HUI_STATUS_TEXT, 0, 0), 7);
  EXPECT_EQ(calls, 1);
}

TEST_F(HostUI, SlotsAreClearedAfterARun) {
  int calls = 0;
  // The scope object lives inside the lambda, so its destructor has run on both ways out before
  // the slots are checked. The early way returns 1, the full one the callback's 7.
  auto run = [&](bool leaveEarly) {
    CKRVHostUIScope scope(RecorderWithData, &calls);
    if (leaveEarly) return 1;
    return static_cast<int>(SendHostUI(HUI_LOG, 1, reinterpret_cast<HUIVALUE>("x")));
  };
  EXPECT_EQ(run(false), 7);
  EXPECT_EQ(run(true), 1);
  EXPECT_EQ(HostUICallback, nullptr);
  EXPECT_EQ(HostUICallbackWithData, nullptr);
  EXPECT_EQ(HostUIUserData, nullptr);
  {
    CKRVHostUIScope scope(Recorder);
    EXPECT_EQ(HostUICallback, Recorder);
  }
  EXPECT_EQ(HostUICallback, nullptr);
}

TEST_F(HostUI, ReportMessageFormatsALine) {
  CKRVHostUIScope scope(Recorder);
  EXPECT_EQ(ReportMessage(HUI_LEVEL_ERROR, MSG_NOTE_OPEN_ERROR, "Bad", "Db"), 7);
  // ASSERT rather than EXPECT, since indexing an empty vector on the next lines would be
  // undefined.
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_EQ(g_requests[0].kind, HUI_LOG);
  EXPECT_EQ(g_requests[0].a, HUI_LEVEL_ERROR);
  EXPECT_EQ(g_requests[0].text, "Error: 'Bad' opening a note in database 'Db'.");
}

TEST_F(HostUI, LongReportLinesAreCutAtAWholeCharacter) {
  CKRVHostUIScope scope(Recorder);
  // Three-byte characters: 1023 bytes of line end inside one after the message's prefix.
  std::u16string wide(400, u'\u65e5');
  CKRVString title = FromWideString(wide);
  ReportMessage(HUI_LEVEL_ERROR, MSG_NOTE_OPEN_ERROR, title.GetText(), "Db");
  ASSERT_EQ(g_requests.size(), 1u);
  const std::string& line = g_requests[0].text;
  EXPECT_LE(line.size(), MESSAGE_TEXT_BUFFER - 1);
  // With the line above, this allows at most two bytes to be lost below the limit, which is what
  // dropping a partial three-byte character can cost. A cut that threw away more would fail here.
  EXPECT_GT(line.size(), MESSAGE_TEXT_BUFFER - 4);
  EXPECT_EQ(WholeCharBytes(line.data(), static_cast<uint32_t>(line.size()), NativeCharSetInfo()), line.size());
}

TEST_F(HostUI, HostLogPrintfSendsTheFormattedLine) {
  // No callback is set yet, so the answer is 0 and nothing is recorded. The count of two further
  // down covers the calls inside the scope alone.
  EXPECT_EQ(HostLogPrintf(HUI_LEVEL_INFO, "%s: %d", "none", 1), 0);
  CKRVHostUIScope scope(Recorder);
  EXPECT_EQ(HostLogPrintf(HUI_LEVEL_WARNING, "%s copied, %d left", "Form A", 3), 7);
  const CKRVString longText = FromWideString(std::u16string(2000, u'\u65e5'));
  HostLogPrintf(HUI_LEVEL_INFO, "%s", longText.GetText());
  ASSERT_EQ(g_requests.size(), 2u);
  EXPECT_EQ(g_requests[0].a, HUI_LEVEL_WARNING);
  EXPECT_EQ(g_requests[0].text, "Form A copied, 3 left");
  const std::string& cut = g_requests[1].text;
  EXPECT_GT(cut.size(), FORMAT_TEXT_BUFFER - 4);
  EXPECT_EQ(WholeCharBytes(cut.data(), static_cast<uint32_t>(cut.size()), NativeCharSetInfo()), cut.size());
}

TEST_F(HostUI, ReportStatusSendsThePlatformTextOnce) {
  CKRVHostUIScope scope(Recorder);
  // A status that carries STATUS_REPORTED_BIT has already been shown to the user, so it gives 0
  // and sends no second line.
  EXPECT_EQ(ReportStatus(HUI_LEVEL_ERROR, STATUS_NOT_FOUND | STATUS_REPORTED_BIT), 0);
  EXPECT_TRUE(g_requests.empty());
  EXPECT_EQ(ReportStatus(HUI_LEVEL_WARNING, STATUS_NOT_FOUND), 7);
  ASSERT_EQ(g_requests.size(), 1u);
  CKRVString text;
  LoadMessageString(STATUS_NOT_FOUND, &text);
  EXPECT_EQ(g_requests[0].text, text.GetText());
  EXPECT_EQ(g_requests[0].a, HUI_LEVEL_WARNING);
  // For a status without a text the answer is MSG_STRING_NOT_FOUND itself, not the callback's 7,
  // and no line is sent: the count stays at one.
  EXPECT_EQ(ReportStatus(HUI_LEVEL_ERROR, 0x13E7F), static_cast<HUIVALUE>(MSG_STRING_NOT_FOUND));
  EXPECT_EQ(g_requests.size(), 1u);
}

TEST(BoxResults, TypesAndAnswersMap) {
  // Types 5 and 7 fall back to the style of type 0, and 0x10002 gives the style of type 2, so the
  // bit above the low word plays no part.
  struct StyleCase {
    uint32_t type, style;
  } styles[] = {{0, 0x1000}, {1, 0x1001}, {2, 0x1004}, {3, 0x1003}, {4, 0x1005}, {5, 0x1000}, {7, 0x1000},
                {0x10002, 0x1004}};
  for (const StyleCase& c : styles) EXPECT_EQ(MessageBoxStyleForType(c.type), c.style) << c.type;
  // The two mappings differ for 1816 and 1817 alone: the plain box turns both into 298, the to-all
  // box into 1987 and 1988. The answers 3 and 0 end up as 298, just as 2 does.
  struct AnswerCase {
    int answer;
    HUIVALUE box, toAll;
  } answers[] = {{1, 295, 295},    {6, 296, 296},    {7, 297, 297}, {4, 299, 299}, {2, 298, 298},
                 {3, 298, 298},    {1816, 298, 1987}, {1817, 298, 1988}, {0, 298, 298}};
  for (const AnswerCase& c : answers) {
    EXPECT_EQ(BoxResultOfMessageBox(c.answer), c.box) << c.answer;
    EXPECT_EQ(BoxResultOfToAllBox(c.answer), c.toAll) << c.answer;
  }
}

}  // namespace
