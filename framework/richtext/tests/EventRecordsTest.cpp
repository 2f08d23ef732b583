// Event and blob-part records working as a pair through the path, the event's formula under
// reference collection, and the Java agent action's Java source part and location entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordRewriteSupport.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/types.h"

namespace {

// Offsets 12 and 16 hold the lengths of the action and the signature, whose bytes follow the
// 32-byte fixed part in that order without padding. The total at offset 2 is written last because
// it counts the appended data: Event(1, 4, "", "SIGNATURE") has 0 at 12, 9 at 16 and 41 at 2.
std::string Event(uint16_t eventType, uint16_t actionType, const std::string& action, const std::string& signature) {
  std::string record(32, '\0');
  PutWord(record, 0, 0xFF66);
  PutWord(record, 8, eventType);
  PutWord(record, 10, actionType);
  PutWord(record, 12, static_cast<uint16_t>(action.size()));
  PutWord(record, 16, static_cast<uint16_t>(signature.size()));
  record += action + signature;
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

// Word 4 repeats the signature that Event() puts at its own offset 0, which ties the part to an
// event record. A payload of "var a;" gives 6 at offset 6 and 24 at offset 2. The 512 at offset 8
// does not depend on the payload, so a replaced payload must leave it alone.
std::string BlobPart(const std::string& payload) {
  std::string record(18, '\0');
  PutWord(record, 0, 0xFF65);
  PutWord(record, 4, 0xFF66);
  PutWord(record, 6, static_cast<uint16_t>(payload.size()));
  PutWord(record, 8, 512);
  record += payload;
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

// The length of text i goes to offset 4 + 2 * i, so four texts use offsets 4, 6, 8 and 10. The
// 18-byte fixed part has room for seven such words; an eighth would overwrite the first text.
std::string JavaAgent(const std::vector<std::string>& texts) {
  std::string record(18, '\0');
  PutWord(record, 0, 0xFF93);
  for (size_t i = 0; i < texts.size(); ++i) {
    PutWord(record, 4 + 2 * i, static_cast<uint16_t>(texts[i].size()));
    record += texts[i];
  }
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

class EventRecords : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }
  // Installed services outlive the test object, so they are reset here; otherwise the finder from
  // one test would still be called in the next.
  void TearDown() override { InstallLanguageServices({}); }

  // Rewrites the records in turn along one path, as a rich-text item does.
  std::vector<std::string> RewriteAll(const std::vector<std::string>& records, uint32_t flags, CKRVLocationPath* path,
                                      PartRecorder* recorder, uint16_t family = TYPE_COMPOSITE) {
    std::vector<std::string> outputs;
    // A new record object is made for each entry while the path stays the same, so what an event
    // leaves on the path is still there when its blob parts are rewritten.
    for (const std::string& bytes : records) {
      auto record = MakeRecord(family, bytes);
      // The buffer is shared by the whole run. It is emptied before a record and copied out after
      // it, so an output holds one record.
      out_.SetUsed(0);
      EXPECT_EQ(record->Rewrite(flags, &out_, path, PartRecorder::Callback, recorder), 0u);
      outputs.push_back(Bytes(out_));
    }
    return outputs;
  }
  CKRVGrowBuffer out_;
};

TEST_F(EventRecords, BlobPartsAfterAJavaScriptEventAreOfferedAsJavaScript) {
  const std::string event = Event(1, 4, "", "SIGNATURE");
  CKRVLocationPath path;
  path.Push(7, "Body");
  PartRecorder recorder{"alert(1);", {}};
  const auto outputs = RewriteAll({event, BlobPart("var a;"), BlobPart("var b;")}, 0x0022, &path, &recorder);
  EXPECT_EQ(outputs[0], event);
  EXPECT_EQ(outputs[1], BlobPart("alert(1);"));
  EXPECT_EQ(outputs[2], BlobPart("alert(1);"));
  // Three records give two offers: the event's own action is empty and is not offered.
  ASSERT_EQ(recorder.parts.size(), 2u);
  for (const OfferedPart& part : recorder.parts) {
    EXPECT_EQ(part.kind, TEXT_PART_JAVASCRIPT);
    // Both blob parts see the same place, so the first one must leave the event's entry on the
    // path for the second.
    EXPECT_EQ(part.place, "Body\\onClick()\\JavaScript");
  }
}

TEST_F(EventRecords, BlobPartsAreOfferedOnlyWithoutAPathOrAfterJavaScript) {
  const struct {
    const char* name;
    std::string before;
    bool withPath;
    bool offered;
  } cases[] = {{"after a formula event", Event(2, 1, "@F", ""), true, false},
               {"after an opaque event", Event(2, 2, "OPAQUE", ""), true, false},
               {"without a path", Event(2, 1, "@F", ""), false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKRVLocationPath path;
    PartRecorder recorder{"new();", {}};
    const auto outputs =
        RewriteAll({c.before, BlobPart("old();")}, 0x0020, c.withPath ? &path : nullptr, &recorder);
    // Without a path a blob part cannot tell which event came before it and is offered. With a
    // path, a formula or opaque event in front keeps it from being offered, and "old();" stays.
    EXPECT_EQ(outputs[1], BlobPart(c.offered ? "new();" : "old();"));
  }
}

TEST_F(EventRecords, EventTypesNameTheirPlace) {
  // Types 0 and 22 have no event name and fall back to "Event", while 21, right below 22, still
  // has one.
  const struct {
    uint16_t eventType;
    const char* place;
  } cases[] = {{13, "onLoad()\\Formula"}, {21, "onSelect()\\Formula"}, {0, "Event\\Formula"}, {22, "Event\\Formula"}};
  for (const auto& c : cases) {
    CKRVLocationPath path;
    PartRecorder recorder;
    RewriteAll({Event(c.eventType, 1, "@Formula", "")}, 0x0001, &path, &recorder);
    ASSERT_EQ(recorder.parts.size(), 1u);
    EXPECT_EQ(recorder.parts[0].place, c.place);
  }
}

// What the formula reference finder saw of the collector's first formula flag.
std::vector<uint8_t> g_formulaFollows;

KRVSTATUS NoteFormulaFlag(const void*, uint16_t, ReferenceCollector* collector) {
  // The flag is noted during the call because it is back at 0 once Rewrite returns, as the test
  // below checks.
  g_formulaFollows.push_back(collector->formulaFollows);
  return 0;
}

TEST_F(EventRecords, EventFormulaReachesTheCollectorAsAnEventFormula) {
  LanguageServices services;
  services.collectFormulaReferences = NoteFormulaFlag;
  InstallLanguageServices(services);
  g_formulaFollows.clear();
  ReferenceCollector collector;
  CKRVLocationPath path;
  collector.path = &path;
  for (const std::string& bytes : {Event(13, 1, "@Formula", "SIG"), Event(13, 1, "", "")}) {
    auto record = MakeRecord(TYPE_COMPOSITE, bytes);
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x8001, &out_, &path, CollectReferencesCallback, &collector), 0u);
    EXPECT_EQ(Bytes(out_), bytes);
    EXPECT_EQ(collector.formulaFollows, 0);
  }
  // Two records leave one entry: an empty formula must not reach the finder, and the call for the
  // other must see the flag at 1.
  EXPECT_EQ(g_formulaFollows, std::vector<uint8_t>{1});
}

TEST_F(EventRecords, JavaAgentOffersAnEmptySourceUnderFlag4000) {
  const std::string input = JavaAgent({"Main", "/code", "a.jar", "lib"});
  for (uint32_t flags : {0x0002u, 0x4002u}) {
    SCOPED_TRACE(flags);
    CKRVLocationPath path;
    path.Push(7, "Agent");
    PartRecorder recorder{"new", {}};
    const auto outputs = RewriteAll({input}, flags, &path, &recorder, TYPE_ACTION);
    EXPECT_EQ(outputs[0], JavaAgent({"new", "new", "new", "new"}));
    EXPECT_EQ(path.GetDepth(), 1u);
    // Flag 0x4000 adds a fifth offer after the four texts. Its replacement does not go into the
    // record, so the expected output is the same for both flag values.
    ASSERT_EQ(recorder.parts.size(), flags & 0x4000 ? 5u : 4u);
    if (flags & 0x4000) {
      const OfferedPart& source = recorder.parts.back();
      EXPECT_EQ(source.kind, TEXT_PART_JAVA_CODE);
      EXPECT_EQ(source.text, "");
      // 0xC002 is the caller's 0x4002 with 0x8000 added, so the source is offered as find-only
      // even though the caller asked for a rewrite.
      EXPECT_EQ(source.flags, 0xC002u);
      EXPECT_EQ(source.place, "Agent\\Java Agent\\Source");
    }
  }
}

TEST_F(EventRecords, JavaAgentLeavesThePathAsItWasWhenAPartFails) {
  // The lambda captures nothing, which lets it convert to the plain function pointer that Rewrite
  // takes.
  auto failing = [](int32_t, const void*, uint16_t, uint32_t, CKRVGrowBuffer*, CKRVLocationPath*, void*) -> KRVSTATUS {
    return 4711;
  };
  auto record = MakeRecord(TYPE_ACTION, JavaAgent({"Main", "", "", ""}));
  CKRVLocationPath path;
  path.Push(7, "Agent");
  EXPECT_EQ(record->Rewrite(0x0002, &out_, &path, failing, nullptr), 4711u);
  // Entries pushed for the agent and its part must also be popped on the way out of an error,
  // leaving just "Agent".
  EXPECT_EQ(path.GetDepth(), 1u);
}

}  // namespace
