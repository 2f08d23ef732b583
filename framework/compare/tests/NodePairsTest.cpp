// Node pairs: states at insertion and from the children, how children pair up, which pairs
// the trees show, and refreshing pairs whose payloads went missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/nodes/DIFFSideNodeData.h"
#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"
#include "CompareStates.h"
#include "TestNodeData.h"

namespace {

// Puts pairs of node data into a session tree and checks the states, rows and removals that
// follow. Insert turns two NodeSpec descriptions into payloads, wraps them in a CDIFFNode and
// inserts it; for payloads that expand, child pairs and states are there when it returns. Children
// reads the pairs back from the tree, and later steps open a node or refresh pairs whose payloads
// were replaced. Each test gets a fresh m_session, its style set before the first insertion.
class NodePairs : public ::testing::Test {
 protected:
  NodePairs() { m_session.SetModelStyle(LBS_OWNERDRAWFIXED); }

  CDIFFNode* Insert(NodeSpec left, NodeSpec right) {
    auto* pair = new CDIFFNode(MakeNode(std::move(left)), MakeNode(std::move(right)));
    pair->InsertTreeItem(&m_session, nullptr);
    return pair;
  }
  // Walks one level, so grandchildren are left out. A refresh can delete pairs, so the list has to
  // be read again afterwards.
  static std::vector<CDIFFNode*> Children(const CDIFFNode* pair) {
    std::vector<CDIFFNode*> children;
    for (ATreeNode* node = pair->m_treeNode->firstChild; node; node = node->next) children.push_back(PairOfNode(node));
    return children;
  }
  static std::string SideKey(const CDIFFNodeData& side) {
    return side.GetKind() == NODE_KIND_MISSING ? "-" : side.GetKey().GetText();
  }

  CDIFFParentTree m_session;
};

NodeSpec Skipped(std::string key) {
  NodeSpec spec = Leaf(std::move(key));
  spec.skips = true;
  return spec;
}

// Children count in order, and an uncompared one matters by its place: a difference followed by it
// gives 4,4, while the same two the other way round give 0,0. A one-sided child counts as a
// difference, but only in the exact state when it fails the filter.
TEST_F(NodePairs, StatesResolvedFromChildrenInOrder) {
  const struct {
    const char* what;
    std::vector<NodeSpec> left;
    std::vector<NodeSpec> right;
    States expected;
  } cases[] = {
      {"all same", {Leaf("A", "1"), Leaf("B", "1")}, {Leaf("A", "1"), Leaf("B", "1")}, {3, 3}},
      {"one different", {Leaf("A", "1"), Leaf("B", "1")}, {Leaf("A", "1"), Leaf("B", "2")}, {4, 4}},
      {"different but filtered", {Leaf("A", "1", false)}, {Leaf("A", "2", false)}, {4, 3}},
      {"only on the left", {Leaf("A"), Leaf("B")}, {Leaf("A")}, {4, 4}},
      {"only on the left, filtered", {Leaf("A"), Leaf("B", "", false)}, {Leaf("A")}, {4, 3}},
      {"not compared", {Skipped("A")}, {Skipped("A")}, {0, 0}},
      {"[4,4; 0,0]", {Leaf("A", "1"), Skipped("B")}, {Leaf("A", "2"), Skipped("B")}, {4, 4}},
      {"[0,0; 4,4]", {Skipped("B"), Leaf("A", "1")}, {Skipped("B"), Leaf("A", "2")}, {0, 0}},
  };
  for (const auto& c : cases) {
    CDIFFNode* pair = Insert(Container("Form", c.left), Container("Form", c.right));
    EXPECT_EQ((States{pair->m_exact, pair->m_significant}), c.expected) << c.what;
  }
}

// The sequences A, B, C and B, D have B in common. Left-only children keep their place around it,
// and after B the left C comes before the right D.
TEST_F(NodePairs, ChildrenPairInDifferenceOrder) {
  CDIFFNode* pair =
      Insert(Container("Form", {Leaf("A"), Leaf("B"), Leaf("C")}), Container("Form", {Leaf("B"), Leaf("D")}));
  std::vector<std::string> rows;
  std::vector<States> states;
  for (const CDIFFNode* child : Children(pair)) {
    // Left key, then right key: a full pair reads BB, one without a right side A-.
    rows.push_back(SideKey(*child->m_left) + SideKey(*child->m_right));
    states.push_back({child->m_exact, child->m_significant});
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"A-", "BB", "C-", "-D"}));
  EXPECT_EQ(states, (std::vector<States>{{1, 1}, {3, 3}, {1, 1}, {2, 2}}));
  EXPECT_EQ((States{pair->m_exact, pair->m_significant}), (States{4, 4}));
}

TEST_F(NodePairs, NotExpandedPairsGetChildrenWhenOpened) {
  // Passing false keeps the containers from expanding on insertion, so the 3,3 below is found
  // without child pairs in the tree.
  CDIFFNode* pair = Insert(Container("Form", {Leaf("A")}, false), Container("Form", {Leaf("A")}, false));
  EXPECT_EQ(pair->m_treeNode->firstChild, nullptr);
  EXPECT_EQ((States{pair->m_exact, pair->m_significant}), (States{3, 3}));
  m_session.SetNodeState(pair->m_treeNode, TVE_EXPAND);
  EXPECT_EQ(Children(pair).size(), 1u);
  EXPECT_TRUE(pair->m_treeNode->IsExpanded());
  // A pair built at insertion keeps its state: its children exist already.
  CDIFFNode* expanded = Insert(Container("Form", {Leaf("A")}), Container("Form", {Leaf("A")}));
  m_session.SetNodeState(expanded->m_treeNode, TVE_EXPAND);
  EXPECT_FALSE(expanded->m_treeNode->IsExpanded());
  EXPECT_EQ(Children(expanded).size(), 1u);
}

TEST_F(NodePairs, ShownUnderDisplayFlags) {
  NodeSpec item = Leaf("A", "1");
  NodeSpec note = Container("Form", {});
  struct {
    const char* what;
    std::unique_ptr<CDIFFNodeData> left;
    std::unique_ptr<CDIFFNodeData> right;
    States states;
    bool shown[4];  // display flags 0, 1, 2, 8
  } cases[] = {
      {"identical", MakeNode(item), MakeNode(item), {3, 3}, {true, true, false, true}},
      {"filtered difference", MakeNode(item), MakeNode(item), {4, 3}, {true, true, true, true}},
      {"failing the filter", MakeNode(Leaf("A", "", false)), MakeNode(Leaf("A", "", false)), {4, 4}, {true, false, true, true}},
      {"one-sided note", MakeNode(note), std::make_unique<CDIFFNullNodeData>(nullptr), {1, 1}, {true, true, true, false}},
      {"one-sided item", std::make_unique<CDIFFNullNodeData>(nullptr), MakeNode(item), {2, 2}, {true, true, true, true}},
  };
  // In the order of the columns of shown. Hiding identical pairs drops 3,3 but keeps 4,3; hiding
  // unique notes drops a one-sided container but not a one-sided item.
  const uint32_t flags[4] = {0, DISPLAY_SMART_FILTER, DISPLAY_HIDE_IDENTICAL, DISPLAY_HIDE_UNIQUE_NOTES};
  for (auto& c : cases) {
    // This pair is not inserted into a tree and its states are assigned, so two equal items can
    // stand for 4,3. The payloads are moved out, which is why the table is not const.
    CDIFFNode pair(std::move(c.left), std::move(c.right));
    pair.m_exact = c.states.exact;
    pair.m_significant = c.states.significant;
    for (int k = 0; k < 4; ++k) {
      CompareOptions options;
      options.m_displayFlags = flags[k];
      EXPECT_EQ(pair.IsShown(options), c.shown[k]) << c.what << " flags " << flags[k];
    }
  }
  // With the smart filter, identity is read from the significant state.
  CDIFFNode pair(MakeNode(item), MakeNode(item));
  pair.m_exact = COMPARE_STATE_DIFFERENT;
  pair.m_significant = COMPARE_STATE_SAME;
  CompareOptions options;
  // Hiding identical pairs alone would show 4,3, as the table has it; with the smart filter added,
  // the 3 decides.
  options.m_displayFlags = DISPLAY_SMART_FILTER | DISPLAY_HIDE_IDENTICAL;
  EXPECT_FALSE(pair.IsShown(options));
}

// Both payloads of a pair become missing, as after merging a missing side over a present one.
void MakeBothMissing(CDIFFNode* pair) {
  // Only the payloads change here; the tree node and the stored states stay as they were until a
  // refresh.
  pair->m_left = std::make_unique<CDIFFNullNodeData>(nullptr);
  pair->m_right = std::make_unique<CDIFFNullNodeData>(nullptr);
}

TEST_F(NodePairs, RefreshRemovesPairsWhosePayloadsWentMissing) {
  CDIFFNode* root = Insert(Container("Form", {Leaf("A", "1"), Leaf("B", "1")}),
                           Container("Form", {Leaf("A", "1"), Leaf("B", "2")}));
  ASSERT_EQ((States{root->m_exact, root->m_significant}), (States{4, 4}));
  // Index 1 is B, the child that differs. With it gone only A is left, and the root goes from 4,4
  // to 3,3.
  CDIFFNode* changed = Children(root)[1];
  MakeBothMissing(changed);
  m_session.RefreshPairs(changed, changed, nullptr, nullptr, false);
  ASSERT_EQ(Children(root).size(), 1u);
  EXPECT_EQ((States{root->m_exact, root->m_significant}), (States{3, 3}));
}

TEST_F(NodePairs, RefreshStopsHandlingAPairDeletedWithItsAncestor) {
  CDIFFNode* root = Insert(Container("Db", {Container("Form", {Leaf("A", "1")}), Leaf("B", "1")}),
                           Container("Db", {Container("Form", {Leaf("A", "2")}), Leaf("B", "1")}));
  CDIFFNode* form = Children(root)[0];
  CDIFFNode* item = Children(form)[0];
  MakeBothMissing(form);
  MakeBothMissing(item);
  // Removing the form deletes the item below it, so the refresh must drop its second pair without
  // touching it. B remains, the same on both sides, which brings the root to 3,3.
  m_session.RefreshPairs(form, item, nullptr, nullptr, false);
  ASSERT_EQ(Children(root).size(), 1u);
  EXPECT_EQ((States{root->m_exact, root->m_significant}), (States{3, 3}));
  // The other way round: the descendant is handled first, then its ancestor.
  CDIFFNode* again = Insert(Container("Db", {Container("Form", {Leaf("A", "1")})}),
                            Container("Db", {Container("Form", {Leaf("A", "2")})}));
  form = Children(again)[0];
  item = Children(form)[0];
  MakeBothMissing(form);
  MakeBothMissing(item);
  m_session.RefreshPairs(item, form, nullptr, nullptr, false);
  EXPECT_TRUE(Children(again).empty());
}

TEST_F(NodePairs, RefreshWithRebuildBuildsChildrenAgain) {
  CDIFFNode* pair = Insert(Container("Form", {Leaf("A")}, false), Container("Form", {Leaf("A")}, false));
  m_session.SetNodeState(pair->m_treeNode, TVE_EXPAND);
  ASSERT_EQ(Children(pair).size(), 1u);
  CDIFFNode* child = Children(pair)[0];
  // The second argument is itself one of the children being rebuilt. A single child afterwards
  // shows that the old one was not kept beside the new.
  m_session.RefreshPairs(pair, child, nullptr, nullptr, true);
  EXPECT_EQ(Children(pair).size(), 1u);
}

}  // namespace
