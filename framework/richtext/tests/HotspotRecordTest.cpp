// Hotspot records: what their data is offered as, the entry they leave, the signature flag,
// the collector state of the reference pass, and the active object's parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordRewriteSupport.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/rewrite/DesignServices.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"

namespace {

// Builds hotspot records by hand, runs Rewrite on them with a callback that notes what it is
// offered, and compares the noted parts and the written bytes with expected ones. Hotspot() and
// Applet() make both the input and the expected output, so the record layout is written down once
// for both. The tests share the fixture's output buffer, which is emptied where an earlier
// record's bytes would spoil a comparison. Services are installed by the tests that need them and
// taken out again in TearDown.
constexpr uint16_t kRichText = 1;
// Lies in the high half of the flags, so Hotspot() stores it as a 1 in the word at offset 8 of the
// record.
constexpr uint32_t kSigned = 0x10000;

// The eight fixed bytes follow a four-byte record header, so in the finished record the type is at
// 4, the flag words at 6 and 8, the data length at 10 and the data from 12. The length word counts
// `data` alone: with data "Tip" and after "zz" it holds 3.
std::string Hotspot(uint16_t type, uint32_t flags, const std::string& data, const std::string& after = "") {
  std::string fixed(8, '\0');
  PutWord(fixed, 0, type);
  PutWord(fixed, 2, static_cast<uint16_t>(flags));
  PutWord(fixed, 4, static_cast<uint16_t>(flags >> 16));
  PutWord(fixed, 6, static_cast<uint16_t>(data.size()));
  return WordRecord(0xFFA9, fixed + data + after);
}

class HotspotRecord : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }
  // Empties the service slots so that a function installed by one test cannot answer in the next;
  // the test of missing services relies on this.
  void TearDown() override {
    InstallDesignServices({});
    InstallLanguageServices({});
  }
  CKRVGrowBuffer out_;
};

TEST_F(HotspotRecord, DataIsOfferedByTypeAndFlags) {
  struct Case {
    const char* name;
    uint16_t type;
    uint32_t flags;
    std::string data;
    int32_t kind;
    std::string offered;
    const char* place;
  };
  // The length is given because a plain literal would end at the first NUL. Offered as text these
  // four bytes give three, "Hi" and one NUL; offered as a formula they give all four.
  const std::string hi("Hi\0\0", 4);
  const Case cases[] = {
      {"popup text", 1, 0, hi, TEXT_PART_TEXT, std::string("Hi\0", 3), "Popup\\Text"},
      {"popup formula", 1, 0x10, hi, TEXT_PART_FORMULA, hi, "Popup\\Formula"},
      {"button formula", 3, 0, "@Do", TEXT_PART_FORMULA, "@Do", "Button\\Formula"},
      {"hot region formula", 2, 0x10, "@Do", TEXT_PART_FORMULA, "@Do", "Hotspot\\Formula"},
      {"url link", 11, 0x1000, "http://a", TEXT_PART_TEXT, "http://a", "URL link\\Text"},
      {"subform", 14, 0, "Sub", TEXT_PART_TEXT, "Sub", "Subform\\Text"},
      {"embedded view", 19, 0x10, "@V", TEXT_PART_FORMULA, "@V", "Embedded View\\Formula"},
      {"mouseover", 22, 0, "tip", TEXT_PART_TEXT, "tip", "onMouseOver()\\Text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case goes in signed and with bytes behind its data, so that the comparison below also
    // shows both being removed.
    auto record = MakeRecord(kRichText, Hotspot(c.type, c.flags | kSigned, c.data, "after"));
    CKRVLocationPath path;
    PartRecorder recorder{"New", {}};
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x0003, &out_, &path, PartRecorder::Callback, &recorder), 0u);
    ASSERT_EQ(recorder.parts.size(), 1u);
    EXPECT_EQ(recorder.parts[0].kind, c.kind);
    EXPECT_EQ(recorder.parts[0].text, c.offered);
    EXPECT_EQ(recorder.parts[0].place, c.place);
    // The expected record has the case's own flags without the signature, a data length of 3 for
    // "New", and nothing after the data.
    EXPECT_EQ(Bytes(out_), Hotspot(c.type, c.flags, "New"));
    // The entry is left for the run's text records, transient.
    ASSERT_EQ(path.GetDepth(), 1u);
    path.Unwind();
    EXPECT_EQ(path.GetDepth(), 0u);
  }
}

// A record that is not rewritten keeps even the bytes behind its data, unlike the rewritten ones
// above. The flags decide as much as the type: type 2 is rewritten with flag 0x10 and copied
// without it.
TEST_F(HotspotRecord, KindsNotRewrittenAreCopiedWhole) {
  for (const std::string& input : {Hotspot(2, 0, "@Do", "tail"), Hotspot(11, 0, "http://a", "tail"),
                                    Hotspot(4, 0x10, "file.txt", "tail")}) {
    auto record = MakeRecord(kRichText, input);
    out_.SetUsed(0);
    PartRecorder recorder{"New", {}};
    ASSERT_EQ(record->Rewrite(0x0003, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
  }
}

// Find-only does not mean byte for byte the same here: the replacement "New" is not written, but
// the signature flag and the "zz" still go.
TEST_F(HotspotRecord, FindOnlyClearsTheSignatureAndDropsTrailingBytes) {
  auto record = MakeRecord(kRichText, Hotspot(1, kSigned, "Tip text", "zz"));
  PartRecorder recorder{"New", {}};
  ASSERT_EQ(record->Rewrite(0x0002 | REWRITE_FIND_ONLY, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), Hotspot(1, 0, "Tip text"));
}

TEST_F(HotspotRecord, DataPastTheRecordIsCopied) {
  std::string input = Hotspot(1, 0, "Tip");
  // Offset 10 is the data length word. It now claims 40 bytes where 3 are present, and the record
  // must pass through unchanged with status 0 and no part offered.
  PutWord(input, 10, 40);
  LogCapture log;
  auto record = MakeRecord(kRichText, input);
  PartRecorder recorder{"New", {}};
  ASSERT_EQ(record->Rewrite(0x0002, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_TRUE(recorder.parts.empty());
}

// What the formula finder saw of the collector when each formula passed.
std::vector<std::vector<int32_t>> g_states;
// The slot passes no user data of the test's own, so the values go to a global. They are copied at
// the moment of the call because the collector is used again for later records.
KRVSTATUS NoteState(const void*, uint16_t, ReferenceCollector* collector) {
  g_states.push_back({collector->formulaFollows, collector->resultNamesElements, collector->expectedKind});
  return 0;
}

TEST_F(HotspotRecord, FormulasTellTheReferencePassWhatTheyName) {
  LanguageServices language;
  language.collectFormulaReferences = NoteState;
  InstallLanguageServices(language);
  g_states.clear();
  // One collector serves all five records, so the zeros expected for types 3 and 1 also show that
  // nothing set for an earlier record is left over.
  ReferenceCollector collector;
  for (uint16_t type : {14, 19, 21, 3, 1})
    ASSERT_EQ(MakeRecord(kRichText, Hotspot(type, 0x10, "@Name"))
                  ->Rewrite(0x8001, &out_, nullptr, CollectReferencesCallback, &collector),
              0u);
  // One row for each type in loop order, holding formulaFollows, resultNamesElements and
  // expectedKind; type 19, for instance, must give 1, 1, 3.
  const std::vector<std::vector<int32_t>> expected = {{1, 1, 2}, {1, 1, 3}, {1, 1, 4}, {1, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(g_states, expected);
}

TEST_F(HotspotRecord, ActionListsAreRewrittenAsNestedValues) {
  DesignServices services;
  // Appends the same four bytes whatever it is given, so anything else in the output data was put
  // there by the record itself.
  services.rewriteValue = [](const void* bytes, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                             TextRewriteCallback, void*) -> KRVSTATUS { return out->AppendBytes("list", 4); };
  InstallDesignServices(services);
  const std::string list("\x10\x00records", 9);
  auto record = MakeRecord(kRichText, Hotspot(2, 0x80, list));
  CKRVLocationPath path;
  PartRecorder recorder;
  ASSERT_EQ(record->Rewrite(0x0002, &out_, &path, PartRecorder::Callback, &recorder), 0u);
  // The leading word of the list is kept and the service's bytes follow it, so the data length
  // goes from 9 to 2 + 4 = 6.
  EXPECT_EQ(Bytes(out_), Hotspot(2, 0x80, std::string("\x10\x00list", 6)));
  EXPECT_EQ(path.GetDepth(), 0u);

  out_.SetUsed(0);
  // One byte is too short for the leading word. The record is still written, with empty data and
  // status 0.
  ASSERT_EQ(MakeRecord(kRichText, Hotspot(2, 0x80, "x"))->Rewrite(0x0002, &out_, &path, PartRecorder::Callback, &recorder),
            0u);
  EXPECT_EQ(Bytes(out_), Hotspot(2, 0x80, ""));
}

// The status tells which service was lacking: flag 0x100 asks for the script rewriter on both
// types, flag 0x80 for the value rewriter.
TEST_F(HotspotRecord, WithoutTheDesignServicesScriptsAndActionListsAreRefusedByName) {
  const struct {
    const char* name;
    std::string record;
    KRVSTATUS status;
  } cases[] = {
      {"button script", Hotspot(3, 0x100, "Sub Click\nEnd Sub"), MSG_NO_SCRIPT_REWRITER},
      {"hotspot script", Hotspot(2, 0x100, "Sub Click\nEnd Sub"), MSG_NO_SCRIPT_REWRITER},
      {"action list", Hotspot(2, 0x80, std::string("\x10\x00records", 9)), MSG_NO_VALUE_REWRITER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    out_.SetUsed(0);
    PartRecorder recorder;
    EXPECT_EQ(MakeRecord(kRichText, c.record)->Rewrite(0x0002, &out_, nullptr, PartRecorder::Callback, &recorder),
              c.status);
  }
}

// An applet: the 52-byte object part, its texts, parameters and storage links.
std::string Applet(const std::vector<std::string>& texts, const std::vector<std::pair<std::string, std::string>>& params,
                   const std::vector<std::string>& links) {
  std::string object(52, '\0');
  PutWord(object, 2, 1);
  std::string data;
  for (size_t i = 0; i < texts.size(); ++i) {
    // The text lengths take the words at 24, 26, 28 and 30. A fifth text would land on the link
    // count at 32, so `texts` may hold four at most.
    PutWord(object, 24 + 2 * i, static_cast<uint16_t>(texts[i].size()));
    data += texts[i];
  }
  PutWord(object, 32, static_cast<uint16_t>(links.size()));
  PutWord(object, 34, static_cast<uint16_t>(params.size()));
  for (const auto& [name, value] : params) {
    std::string entry(6, '\0');
    PutWord(entry, 0, static_cast<uint16_t>(name.size()));
    PutWord(entry, 2, static_cast<uint16_t>(value.size()));
    // A filler value that the expected output carries too, so a rewrite that lost or changed this
    // word would fail the comparison.
    PutWord(entry, 4, 0x55);
    data += entry + name + value;
  }
  for (const std::string& link : links) {
    std::string entry(8, '\0');
    PutWord(entry, 0, static_cast<uint16_t>(link.size()));
    PutWord(entry, 2, 3);
    data += entry + link;
  }
  return Hotspot(15, kSigned, object + data);
}

TEST_F(HotspotRecord, ActiveObjectPartsAreOfferedUnderTheirEntries) {
  auto record = MakeRecord(kRichText, Applet({"u", "base", "Main.class", "app"}, {{"width=", "@1"}, {"h", "@2"}},
                                             {"link"}));
  CKRVLocationPath path;
  path.Push(3, "Form");
  PartRecorder recorder{"NEW", {}};
  ASSERT_EQ(record->Rewrite(0x0003, &out_, &path, PartRecorder::Callback, &recorder), 0u);
  std::vector<std::string> places;
  for (const OfferedPart& part : recorder.parts) places.push_back(part.place);
  // Parts come in storage order: four texts, then name and value of each parameter counted from 0,
  // then the link, which makes nine. The applet's own level is gone from the path afterwards.
  const std::vector<std::string> expected = {
      "Form\\Embedded java applet\\Doc-link URL",  "Form\\Embedded java applet\\Codebase",
      "Form\\Embedded java applet\\Code name",     "Form\\Embedded java applet\\Object name",
      "Form\\Embedded java applet\\Parameter '0'\\Name", "Form\\Embedded java applet\\Parameter '0'\\Formula",
      "Form\\Embedded java applet\\Parameter '1'\\Name", "Form\\Embedded java applet\\Parameter '1'\\Formula",
      "Form\\Embedded java applet\\Storage link\\Name"};
  EXPECT_EQ(places, expected);
  EXPECT_EQ(path.GetDepth(), 1u);
  // The equals sign at the end of "width=" outlives the replacement and gives "NEW=", while "h"
  // gains none.
  std::string output = Applet({"NEW", "NEW", "NEW", "NEW"}, {{"NEW=", "NEW"}, {"NEW", "NEW"}}, {"NEW"});
  PutWord(output, 8, 0);  // the signature flag is cleared
  EXPECT_EQ(Bytes(out_), output);

  out_.SetUsed(0);
  const std::string input = Applet({"u", "b", "c", "d"}, {{"w=", "@1"}}, {});
  // With flags 0x8003 the texts stay as they were though the callback has a replacement, so input
  // and output differ in the signature word alone. The trailing underscore avoids the keyword.
  std::string unsigned_ = input;
  PutWord(unsigned_, 8, 0);
  ASSERT_EQ(MakeRecord(kRichText, input)->Rewrite(0x8003, &out_, &path, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), unsigned_);
}

}  // namespace
