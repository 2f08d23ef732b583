// Damaged summary buffers: a note's summary as a search hands it out, cut at every length
// and with bytes changed, searched by SummaryValueLocate and SummaryValueGetText. A summary
// carries its own total length, the one thing its maker vouches for: each damaged copy
// keeps a total within its bytes, and the readers answer "not found" or a value inside them.
#include <gtest/gtest.h>

#include <algorithm>

#include "compound_test_note.h"
#include "damage_mutator.h"
#include "rivov/search.h"
#include "rivov/status.h"

namespace {

using damage::Bytes;

STATUS TakeSummary(void* context, const SEARCH_MATCH* match, const void* summary) {
  const auto* bytes = static_cast<const uint8_t*>(summary);
  if (bytes) *static_cast<Bytes*>(context) = Bytes(bytes, bytes + match->SummaryLength);
  return NOERROR;
}

// The total length word, lowered to the bytes there are.
void KeepTotalWithin(Bytes& summary) {
  const size_t total = std::min<size_t>(summary[0] | summary[1] << 8, summary.size());
  summary[0] = static_cast<uint8_t>(total);
  summary[1] = static_cast<uint8_t>(total >> 8);
}

class SummaryDamageTest : public NoteFixture {
 protected:
  Bytes SavedSummary() {
    EXPECT_EQ(ItemSetText(note_, "Subject", "Quarterly figures", 17), NOERROR);
    EXPECT_EQ(ItemSetNumber(note_, "Amount", 1234.5), NOERROR);
    EXPECT_EQ(ItemTextListCreate(note_, "Readers", "Anna", 4), NOERROR);
    EXPECT_EQ(ItemTextListAppend(note_, "Readers", "Bert", 4, 0), NOERROR);
    EXPECT_EQ(NoteSave(note_, 0), NOERROR);
    Bytes summary;
    EXPECT_EQ(DbSearch(db_, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, TakeSummary,
                       &summary, nullptr),
              NOERROR);
    return summary;
  }
};

TEST_F(SummaryDamageTest, DamagedSummariesAnswerWithinTheirBytes) {
  const Bytes valid = SavedSummary();
  ASSERT_FALSE(valid.empty());
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  ASSERT_TRUE(SummaryValueLocate(valid.data(), "Readers", &type, &value, &length));
  int found = 0;
  damage::ForEachDamage(valid, [&](Bytes summary) {
    if (summary.size() < 2) summary.resize(2, 0);  // the smallest buffer a maker hands out
    KeepTotalWithin(summary);
    for (const char* name : {"Subject", "Amount", "Readers", "Missing"}) {
      if (SummaryValueLocate(summary.data(), name, &type, &value, &length)) {
        ++found;
        const auto* start = static_cast<const uint8_t*>(value);
        EXPECT_GE(start, summary.data());
        EXPECT_LE(start + length, summary.data() + summary.size());
      }
      char text[64];
      SummaryValueGetText(summary.data(), name, text, sizeof text);
      EXPECT_LT(strlen(text), sizeof text);
    }
  });
  EXPECT_GT(found, 0);
}

}  // namespace
