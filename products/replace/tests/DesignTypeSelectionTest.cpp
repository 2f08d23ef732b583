// The design-type selection: texts of type codes, the defaults and the id set.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "design/dialogs/DesignTypeSelection.h"

namespace {

// Turns the flag array, indexed by kind, into an ordered set, so tests compare whole selections
// and an unexpected extra kind fails as surely as a missing one.
std::set<int32_t> SelectedKinds(const DesignTypeSelection& selection) {
  std::set<int32_t> kinds;
  for (int32_t kind = 0; kind < DESIGN_TYPE_FLAG_COUNT; ++kind)
    if (selection.typeFlags[kind]) kinds.insert(kind);
  return kinds;
}

// All bytes but the first and last stay zero, so a test decides through `first` where an id sorts
// and through `last` whether two ids with the same first byte differ.
UNID Unid(uint8_t first, uint8_t last) {
  UNID unid{};
  auto* bytes = reinterpret_cast<uint8_t*>(&unid);
  bytes[0] = first;
  bytes[15] = last;
  return unid;
}

// Every kind with a type code: all but 0, 14, 15 and 23 to 26, 28 and 29.
std::set<int32_t> DefaultKinds() {
  std::set<int32_t> kinds;
  // The loop yields one kind less than the flag count and eight are erased, so the 36 expected
  // below holds only while DESIGN_TYPE_FLAG_COUNT is 45.
  for (int32_t kind = 1; kind < DESIGN_TYPE_FLAG_COUNT; ++kind) kinds.insert(kind);
  for (int32_t kind : {14, 15, 23, 24, 25, 26, 28, 29}) kinds.erase(kind);
  return kinds;
}

TEST(DesignTypeSelection, TextsOfTypeCodes) {
  struct Case {
    const char* text;
    KRVSTATUS status;
    std::set<int32_t> kinds;
  };
  // Codes are split at hyphens, in either case, and empty pieces are passed over. Reading stops at
  // the first unknown code but keeps what came before: "FM-XX" fails with forms selected, "XX-FM"
  // fails with nothing selected.
  const Case cases[] = {
      {"fm-vi", 0, {DESIGN_KIND_FORM, DESIGN_KIND_VIEW}},
      {"-FM", 0, {DESIGN_KIND_FORM}},
      {"AG", 0, {DESIGN_KIND_AGENT, DESIGN_KIND_V3_MACRO}},
      {"V3", 0, {DESIGN_KIND_AGENT, DESIGN_KIND_V3_MACRO}},
      {"*", 0, {}},
      {"*-*", 0, {}},
      {"-*", 0, {}},
      {"FM-XX", MSG_BAD_CONTEXT_FILTER, {DESIGN_KIND_FORM}},
      {"XX-FM", MSG_BAD_CONTEXT_FILTER, {}},
      {"FM--pf", 0, {DESIGN_KIND_FORM, DESIGN_KIND_PROPERTIES_FILE}},
      {"", 0, DefaultKinds()},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DesignTypeSelection> selection;
    // A new selection holds the default kinds, so the empty result of "XX-FM" also shows that the
    // flags are cleared before the first code is read.
    ASSERT_EQ(CreateDesignTypeSelection(&selection), 0u);
    selection->SelectUnid(Unid(1, 1), true);  // every text empties the id set
    EXPECT_EQ(ParseDesignTypeSelection(selection.get(), c.text), c.status) << c.text;
    EXPECT_EQ(SelectedKinds(*selection), c.kinds) << c.text;
    EXPECT_EQ(selection->selectedIds.size(), 0u) << c.text;
  }
}

TEST(DesignTypeSelection, DefaultsHoldTheThirtySixKindsWithCodesAndNeverDocuments) {
  std::unique_ptr<DesignTypeSelection> selection;
  ASSERT_EQ(CreateDesignTypeSelection(&selection), 0u);
  EXPECT_EQ(SelectedKinds(*selection).size(), 36u);
  EXPECT_EQ(SelectedKinds(*selection), DefaultKinds());
  EXPECT_FALSE(selection->Selects(DESIGN_KIND_DOCUMENT, Unid(2, 2)));
  // No code selects documents either.
  EXPECT_EQ(ParseDesignTypeSelection(selection.get(), "DO"), MSG_BAD_CONTEXT_FILTER);
  EXPECT_FALSE(selection->Selects(DESIGN_KIND_DOCUMENT, Unid(2, 2)));
}

TEST(DesignTypeSelection, SingleNotesAreHeldOnceInByteOrder) {
  // Constructed directly, without CreateDesignTypeSelection and its defaults: the refusal of a
  // form below needs a selection with no type flag set.
  DesignTypeSelection selection;
  EXPECT_EQ(selection.SelectUnid(Unid(0x80, 1), true), 0u);
  EXPECT_EQ(selection.SelectUnid(Unid(0x01, 9), true), 0u);
  EXPECT_EQ(selection.SelectUnid(Unid(0x80, 1), true), 0u);
  ASSERT_EQ(selection.selectedIds.size(), 2u);
  EXPECT_EQ((*selection.selectedIds.begin())[0], 0x01);  // unsigned: 0x80 sorts after 0x01

  EXPECT_EQ(selection.SelectUnid(Unid(0x42, 0), false), 0u);  // absent: nothing changes
  EXPECT_EQ(selection.selectedIds.size(), 2u);
  EXPECT_TRUE(selection.Selects(DESIGN_KIND_FORM, Unid(0x80, 1)));  // by id, whatever its kind
  // Shares its first byte with a held id and differs only in the last, so the lookup must compare
  // the whole id.
  EXPECT_FALSE(selection.Selects(DESIGN_KIND_FORM, Unid(0x80, 2)));
  EXPECT_EQ(selection.SelectUnid(Unid(0x80, 1), false), 0u);
  EXPECT_EQ(selection.selectedIds.Find(Unid(0x80, 1)), selection.selectedIds.end());
}

// Ids added many at once, some held already, some twice, end up held once in byte order.
TEST(DesignTypeSelection, ManyIdsJoinTheHeldOnesOnce) {
  UnidSet ids;
  ids.Insert(Unid(0x40, 0));
  ids.Insert(Unid(0xF0, 0));
  // Unsorted on purpose: 0x40 is held already and 0x90 comes twice, so two held and five given ids
  // leave five.
  ids.InsertMany({UnidSet::KeyOf(Unid(0x90, 1)), UnidSet::KeyOf(Unid(0x10, 2)), UnidSet::KeyOf(Unid(0x40, 0)),
                  UnidSet::KeyOf(Unid(0xFF, 3)), UnidSet::KeyOf(Unid(0x90, 1))});
  std::vector<uint8_t> firsts;
  // Each distinct id here has its own first byte, so that byte is enough to show order and
  // duplicates. The held 0xF0 must land between the new 0x90 and 0xFF, which appending the new
  // keys would not give.
  for (const UnidSet::Key& key : ids) firsts.push_back(key[0]);
  EXPECT_EQ(firsts, (std::vector<uint8_t>{0x10, 0x40, 0x90, 0xF0, 0xFF}));
}

}  // namespace
