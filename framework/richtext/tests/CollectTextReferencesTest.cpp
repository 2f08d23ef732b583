// The collecting callback: formulas and scripts reach the language tools' finders with the
// collector, the per-part state is cleared after every part, and the part goes back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/status.h"

namespace {

// The collector's state as a finder saw it. It is copied during the call, because the state is
// cleared once the part is done.
struct Seen {
  std::string what;
  uint8_t formulaFollows;
  int32_t expectedKind;
};
std::vector<Seen> g_seen;

KRVSTATUS FindInFormula(const void* formula, uint16_t length, ReferenceCollector* collector) {
  g_seen.push_back({"formula:" + std::string(static_cast<const char*>(formula), length), collector->formulaFollows,
                    collector->expectedKind});
  return MSG_BAD_FORMULA;  // does not end the pass
}

KRVSTATUS FindInScript(const char* text, uint16_t length, ReferenceCollector* collector) {
  g_seen.push_back({"script:" + std::string(text, length), collector->formulaFollows, collector->expectedKind});
  return 0;
}

class CollectReferences : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is global, since the finders take no pointer of the test's own; without this,
    // entries of an earlier test would be counted.
    g_seen.clear();
    LanguageServices services;
    services.collectFormulaReferences = FindInFormula;
    services.collectScriptReferences = FindInScript;
    InstallLanguageServices(services);
    ASSERT_EQ(out_.InitFixed(), 0u);
  }
  void TearDown() override { InstallLanguageServices({}); }

  // Calls the collecting callback directly, without RewriteTextPart, so no offer bit is checked
  // and plain text gets through although 0x8021 offers just formulas and scripts, find only.
  KRVSTATUS Offer(int32_t kind, const std::string& text) {
    return CollectTextReferences(kind, text.data(), static_cast<uint16_t>(text.size()), 0x8021, &out_, nullptr,
                                 &collector_);
  }

  CKRVGrowBuffer out_;
  ReferenceCollector collector_;
};

// The finder must see the values 1 and 3 set here, and the next part must start from zero. The
// formula finder answers with an error, yet the part still succeeds and is copied.
TEST_F(CollectReferences, HandsPartsToTheFindersAndClearsTheState) {
  collector_.formulaFollows = 1;
  collector_.resultNamesElements = 1;
  collector_.expectedKind = 3;
  EXPECT_EQ(Offer(TEXT_PART_FORMULA, "F1"), 0u);
  EXPECT_EQ(collector_.formulaFollows, 0);
  EXPECT_EQ(collector_.resultNamesElements, 0);
  EXPECT_EQ(collector_.expectedKind, 0);
  EXPECT_EQ(Offer(TEXT_PART_SCRIPT, "Use \"Lib\""), 0u);
  EXPECT_EQ(Offer(TEXT_PART_TEXT, "plain"), 0u);
  EXPECT_EQ(Offer(TEXT_PART_FORMULA, ""), 0u);  // empty: nothing at all

  // Four parts were offered, but plain text and the empty formula reach no finder.
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].what, "formula:F1");
  EXPECT_EQ(g_seen[0].formulaFollows, 1);
  EXPECT_EQ(g_seen[0].expectedKind, 3);
  EXPECT_EQ(g_seen[1].what, "script:Use \"Lib\"");
  EXPECT_EQ(Bytes(out_), "F1Use \"Lib\"plain");
}

// The callback's address tells whether the user data is a collector. With another callback the
// same pointer must give null, or a record would treat foreign data as one.
TEST_F(CollectReferences, RecordsKnowTheCollectorByTheCallback) {
  EXPECT_EQ(CollectorOf(CollectReferencesCallback, &collector_), &collector_);
  const TextRewriteCallback other = [](int32_t, const void*, uint16_t, uint32_t, CKRVGrowBuffer*, CKRVLocationPath*,
                                       void*) -> KRVSTATUS { return 0; };
  EXPECT_EQ(CollectorOf(other, &collector_), nullptr);
}

// Unlike a finder's error, a failed append is returned: three bytes do not fit into two, and going
// on would lose part of the record.
TEST_F(CollectReferences, FullBufferEndsThePass) {
  CKRVGrowBuffer small;
  ASSERT_EQ(small.InitFixed(2), 0u);
  EXPECT_EQ(CollectTextReferences(TEXT_PART_TEXT, "abc", 3, 0x8021, &small, nullptr, &collector_),
            MSG_OUT_OF_MEMORY);
}

}  // namespace
