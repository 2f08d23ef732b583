// The node-data base: Compare and the comparison by children as tables of states, the
// sort of a child list, and the two side classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/nodes/DIFFSideNodeData.h"
#include "core/string/WideText.h"
#include "rivov/status.h"
#include "CompareStates.h"
#include "TestNodeData.h"

namespace {

// Builds node data from NodeSpec descriptions and checks it directly, with no session or tree. A
// comparison yields an exact and a significant state, written here as a pair: 0 undecided, 1 left
// only, 2 right only, 3 same, 4 different. The two part when a difference fails the filter, which
// gives 4,3. The later tests sort child lists by key and check the defaults of the base and its
// side classes.
TEST(NodeData, CompareByKindsAndChildren) {
  NodeSpec note = Container("Form", {Leaf("A", "1"), Leaf("B", "1")}, false);
  NodeSpec noteChangedA = Container("Form", {Leaf("A", "2"), Leaf("B", "1")}, false);
  // The false makes A fail the filter, so its change from 1 to 2 moves the exact state to 4 and
  // leaves the significant one at 3.
  NodeSpec noteUnfilteredChange = Container("Form", {Leaf("A", "1", false), Leaf("B", "1")}, false);
  NodeSpec noteUnfilteredChange2 = Container("Form", {Leaf("A", "2", false), Leaf("B", "1")}, false);
  NodeSpec noteExtraPassing = Container("Form", {Leaf("A", "1"), Leaf("B", "1"), Leaf("C")}, false);
  NodeSpec noteExtraFailing = Container("Form", {Leaf("A", "1"), Leaf("B", "1"), Leaf("C", "", false)}, false);
  NodeSpec record = Leaf("A");
  record.kind = NODE_KIND_RECORD;
  // Two containers that both expand stay at 0,0 whatever their children hold. With
  // COMPARE_FLAG_CHILDREN_IN_TREE the children do not count either: A is 1 against 2, yet the
  // answer is 3,3.
  const struct {
    const char* what;
    std::unique_ptr<CDIFFNodeData> left;
    std::unique_ptr<CDIFFNodeData> right;
    uint32_t flags;
    States expected;
  } cases[] = {
      {"left missing", std::make_unique<CDIFFNullNodeData>(nullptr), MakeNode(note), 0, {2, 2}},
      {"right missing", MakeNode(note), std::make_unique<CDIFFNullNodeData>(nullptr), 0, {1, 1}},
      {"kinds differ", MakeNode(Leaf("A")), MakeNode(record), 0, {4, 4}},
      {"both expand", MakeNode(Container("F", {Leaf("A", "1")})), MakeNode(Container("F", {Leaf("A", "2")})), 0, {0, 0}},
      {"children in tree", MakeNode(note), MakeNode(noteChangedA), COMPARE_FLAG_CHILDREN_IN_TREE, {3, 3}},
      {"same children", MakeNode(note), MakeNode(note), 0, {3, 3}},
      {"changed child", MakeNode(note), MakeNode(noteChangedA), 0, {4, 4}},
      {"changed child failing filter", MakeNode(noteUnfilteredChange), MakeNode(noteUnfilteredChange2), 0, {4, 3}},
      {"unmatched child passing", MakeNode(note), MakeNode(noteExtraPassing), 0, {4, 4}},
      {"unmatched child failing", MakeNode(noteExtraFailing), MakeNode(note), 0, {4, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareNodes(*c.left, *c.right, c.flags), c.expected) << c.what;
}

// One uncompared child is enough to leave the container at 0,0, although A is the same on both
// sides.
TEST(NodeData, ChildNotComparedMakesContainerUndecided) {
  NodeSpec skipped = Leaf("S");
  skipped.skips = true;
  NodeSpec left = Container("F", {skipped, Leaf("A", "1")}, false);
  NodeSpec right = Container("F", {skipped, Leaf("A", "1")}, false);
  EXPECT_EQ(CompareNodes(*MakeNode(left), *MakeNode(right)), (States{0, 0}));
}

TEST(NodeData, ShellSortGapsAndCodeUnitOrder) {
  // The first gap steps from h to 3h + 1 once the count reaches 9h: 8 gives 1, 9 gives 4, 36 gives
  // 13, and 121 * 9 gives 364.
  for (auto [count, gap] : {std::pair<size_t, size_t>{8, 1}, {9, 4}, {35, 4}, {36, 13}, {121 * 9, 364}})
    EXPECT_EQ(CDIFFNodeData::FirstSortGap(count), gap) << count;
  for (size_t count : {8u, 9u, 36u}) {
    NodeDataList children;
    for (size_t k = 0; k < count; ++k) {
      // Odd k give lower case and even k upper case, so the input A0, b1, C2 is out of order; the
      // number keeps A0 and A26 distinct.
      const std::string key = std::string(1, static_cast<char>(k % 2 ? 'a' + k % 26 : 'A' + k % 26)) + std::to_string(k);
      children.push_back(MakeNode(Leaf(key)));
    }
    CDIFFNodeData::SortNodeDataList(children);
    for (size_t k = 1; k < count; ++k)
      EXPECT_LE(std::string(children[k - 1]->GetKey().GetText()), std::string(children[k]->GetKey().GetText())) << count;
  }
  NodeDataList children;
  // Upper case sorts first by code unit, Z (0x5A) before a (0x61), and the key keeps its second
  // line.
  for (const char* key : {"a", "Z", "b\nsecond line", "A"}) children.push_back(MakeNode(Leaf(key)));
  CDIFFNodeData::SortNodeDataList(children);
  std::vector<std::string> order;
  for (const auto& child : children) order.push_back(child->GetKey().GetText());
  EXPECT_EQ(order, (std::vector<std::string>{"A", "Z", "a", "b\nsecond line"}));
}

TEST(NodeData, DefaultsAndSideClasses) {
  CTestNodeData parent(Leaf("Body\nmore"));
  parent.SetDbHandle(7);
  parent.SetNoteHandle(9);
  std::u16string display;
  parent.GetDisplayText(display);
  EXPECT_EQ(display, u"Body");
  // The missing side answers with its parent's handles, 7 and 9.
  CDIFFNullNodeData missing(&parent);
  EXPECT_EQ(missing.GetDbHandle(), 7u);
  EXPECT_EQ(missing.GetNoteHandle(), 9u);
  EXPECT_TRUE(missing.ExpandsOnInsert());
  EXPECT_FALSE(missing.HasChildren() || missing.PassesFilter());
  EXPECT_TRUE(missing.CanMatch() && missing.HasDetails());
  CDIFFErrorNodeData error(STATUS_ITEM_NOT_FOUND);
  EXPECT_FALSE(error.GetKey().IsEmpty());
  EXPECT_FALSE(error.HasChildren() || error.HasDetails());
  EXPECT_EQ(error.GetKind(), NODE_KIND_PLAIN);
  CDIFFNodeData plain;
  EXPECT_TRUE(plain.PassesFilter() && plain.HasChildren());
  EXPECT_EQ(plain.GetReserved16(), (std::array<uint8_t, 16>{}));
  // The buffer starts non-empty, so handing it back untouched would fail the check.
  char name[8] = "x";
  EXPECT_STREQ(plain.CopyName(name, sizeof name), "");
}

}  // namespace
