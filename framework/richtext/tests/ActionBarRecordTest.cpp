// Action-bar actions: the body's classification, the parts offered under the pinned
// "Action" entry, the padded title, find-only output and damaged lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordRewriteSupport.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/rewrite/DesignServices.h"

namespace {

constexpr uint16_t kRichText = 1, kActionFamily = 16;

// Builds the record as its fixed part of 22 bytes, the title with a pad byte if its length is odd,
// the body and the hide formula. No field holds the body's length; it is what the other lengths
// leave of the record. For title Odd, body @Command and hide formula @False that is 22 + 3 + 1 + 8
// + 6 = 40 bytes.
std::string ActionBarAction(uint16_t type, const std::string& title, const std::string& body,
                            const std::string& hide) {
  std::string bytes(22, '\0');
  PutWord(bytes, 0, 0xFFBE);
  PutWord(bytes, 6, type);
  PutWord(bytes, 8, 7);  // icon
  // The stored title length leaves out the pad byte, so a reader has to round it up to even to
  // find the body.
  PutWord(bytes, 14, static_cast<uint16_t>(title.size()));
  PutWord(bytes, 16, static_cast<uint16_t>(hide.size()));
  bytes += title;
  if (title.size() % 2) bytes += '\0';
  bytes += body + hide;
  // Set last, because it counts everything appended above.
  PutWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  return bytes;
}

const std::string kMarker = "'++RivovScript Development Environment:2:5:(Options):0:66\n";
// The explicit count keeps the zero byte; without it the string would end after its first byte.
const std::string kSimpleActions = std::string("\x10\x00\x81\x02", 4) + "rest";

// Types 1, 2, 3 and 5 are taken as they stand, while for 7 and 8 the body's bytes decide. The
// three-letter title makes the classifier step over a pad byte, so the body starts at offset 26.
TEST(ActionBarBody, IsClassifiedByTypeAndBytes) {
  struct Case {
    uint16_t type;
    std::string body;
    uint16_t expected;
  };
  const Case cases[] = {
      {1, "anything", 1},
      {2, "not a marker", 2},
      {3, kSimpleActions, 3},
      {5, "cmd", 5},
      {7, std::string(2, '\0') + kMarker, 2},
      {7, std::string(4, '\0'), 7},
      {7, "", 7},
      {8, kSimpleActions, 3},
      {8, "ab", 1},
      {7, "function f() {}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string record = ActionBarAction(c.type, "Odd", c.body, "@T");
    ODS_ACTION_RECORD action;
    const void* at = record.data();
    OdsRead(&at, ODS_ACTION, &action, 1);
    // The pointer handed over is the end of the fixed part, where the title starts, not the body
    // itself.
    EXPECT_EQ(ClassifyActionBody(reinterpret_cast<const uint8_t*>(record.data()) + 22, action), c.expected);
  }
}

class ActionBarRecord : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }
  // Installed services outlast a test, so they are reset before the next one runs.
  void TearDown() override { InstallDesignServices({}); }
  CKRVGrowBuffer out_;
};

// The title is offered first, then the body if its class can be offered, then the hide formula.
// The body of type 5 is passed over, so that case gives two parts instead of three.
TEST_F(ActionBarRecord, PartsAreOfferedUnderTheAction) {
  struct Case {
    uint16_t type;
    std::string body;
    std::vector<std::string> places;  // after the title's
    std::vector<int32_t> kinds;
  };
  const std::string script = std::string(2, '\0') + kMarker;
  const Case cases[] = {
      {1, "@Command", {"Formula", "Hide Formula"}, {1, 1}},
      {2, "Sub Click", {"Script", "Hide Formula"}, {4, 1}},
      {7, script, {"Script", "Hide Formula"}, {4, 1}},
      {5, "cmd", {"Hide Formula"}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string input = ActionBarAction(c.type, "Save", c.body, "@False");
    auto record = MakeRecord(kRichText, input);
    CKRVLocationPath path;
    path.Push(3, "Form");
    PartRecorder recorder;
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x0001 | 0x0002 | 0x0020, &out_, &path, PartRecorder::Callback, &recorder), 0u);
    ASSERT_EQ(recorder.parts.size(), c.places.size() + 1);
    EXPECT_EQ(recorder.parts[0].place, "Form\\Action 'Save'\\Title");
    for (size_t i = 0; i < c.places.size(); ++i) {
      EXPECT_EQ(recorder.parts[i + 1].place, "Form\\Action 'Save'\\" + c.places[i]);
      EXPECT_EQ(recorder.parts[i + 1].kind, c.kinds[i]);
    }
    EXPECT_EQ(Bytes(out_), input);
    // The entry stays, transient and no longer pinned.
    ASSERT_EQ(path.GetDepth(), 2u);
    path.Unwind();
    EXPECT_EQ(path.GetDepth(), 1u);
  }
}

// Even fills the four bytes that Odd and its pad byte took, so the record stays at 40 bytes;
// Longer brings it to 42.
TEST_F(ActionBarRecord, TitleIsPaddedAndLengthsFollow) {
  auto record = MakeRecord(kRichText, ActionBarAction(1, "Odd", "@Command", "@False"));
  for (const std::string replacement : {"Even", "Longer"}) {
    out_.SetUsed(0);
    PartRecorder recorder{replacement, {}};
    ASSERT_EQ(record->Rewrite(0x0002, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), ActionBarAction(1, replacement, "@Command", "@False"));
  }
  out_.SetUsed(0);
  PartRecorder recorder{"Even", {}};
  const std::string input = ActionBarAction(1, "Odd", "@Command", "@False");
  // The callback still writes Even, but the part is set back to Odd afterwards, and the pad byte
  // has to return with it.
  ASSERT_EQ(record->Rewrite(0x0003 | REWRITE_FIND_ONLY, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
}

// Notes the path under which the nested list is rewritten, and marks it.
std::string g_listPlace;
KRVSTATUS NoteList(const void* bytes, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath* path,
                   TextRewriteCallback, void*) {
  // A simple action of the list unwinds and enters its own entries.
  path->Unwind();
  path->Push(72);
  path->MarkTopTransient();
  char place[LOCATION_TEXT_BUFFER];
  path->Format(place);
  g_listPlace = place;
  // The two leading bytes are left out of the output, yet the finished record must equal the
  // input. The length has to be at least 2, as the subtraction is unsigned.
  return out->AppendBytes(static_cast<const uint8_t*>(bytes) + 2, length - 2u);
}

TEST_F(ActionBarRecord, SimpleActionBodyIsRewrittenUnderThePinnedEntry) {
  DesignServices services;
  services.rewriteValue = NoteList;
  InstallDesignServices(services);
  const std::string input = ActionBarAction(8, "Mail", kSimpleActions, "");
  auto record = MakeRecord(kRichText, input);
  CKRVLocationPath path;
  PartRecorder recorder;
  ASSERT_EQ(record->Rewrite(0x0002, &out_, &path, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(g_listPlace, "Action 'Mail'\\Simple Action");
  EXPECT_EQ(Bytes(out_), input);
  // The list's own entry is gone and the action's entry is left. That the next Unwind removes it
  // too shows that its pin was released.
  ASSERT_EQ(path.GetDepth(), 1u);
  EXPECT_EQ(path.GetEntry(0).code, 1);
  path.Unwind();
  EXPECT_EQ(path.GetDepth(), 0u);
}

TEST_F(ActionBarRecord, LengthsPastTheRecordAreCopied) {
  std::string input = ActionBarAction(1, "Go", "@Command", "@False");
  // The record has 38 bytes, so the body would get 38 - 22 - 2 - 16384 = -16370, which is 49166 in
  // 16 bits. The lengths must be checked before a part is offered or a path entry stays behind.
  PutWord(input, 16, 0x4000);  // the body length would wrap
  LogCapture log;
  auto record = MakeRecord(kRichText, input);
  CKRVLocationPath path;
  PartRecorder recorder{"X", {}};
  ASSERT_EQ(record->Rewrite(0x0003, &out_, &path, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_TRUE(recorder.parts.empty());
  EXPECT_EQ(path.GetDepth(), 0u);
}

}  // namespace
