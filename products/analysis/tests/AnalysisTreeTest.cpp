// The analysis tree over a real analysis database: paths, finding children, grouping
// headings, purging sub-nodes and moving vanished elements below "Deleted Items".
#include <gtest/gtest.h>

#include "QordFixture.h"
#include "core/hostui/HostUICallback.h"
#include "model/QordMessageIds.h"

namespace qord_test {
namespace {

// Adds nothing to AnalysisDatabase but a suite name of its own. PurgedForm and CompletedRun derive
// from it in turn, and their SetUp calls this one first because they hang their nodes below root_.
class AnalysisTree : public AnalysisDatabase {};

TEST_F(AnalysisTree, PathsJoinTheComponentsOfEveryKind) {
  CQORDNode* forms = nullptr;
  ASSERT_EQ(root_->GetGroupNode("Forms", &forms), 0u);
  TestElement* order = AddElement(forms, "Order");
  // The three nodes below the order get neither key nor title, so the table shows what each kind
  // puts in for a missing name: the button gives "Untitled", the other two give an empty
  // component, which leaves the path ending in a backslash.
  CQORDNode* untitled = order->AddChild(std::make_unique<CQORDButton>(&context_));
  CQORDNode* emptyGroup = order->AddChild(std::make_unique<CQORDPureNode>(&context_));
  CQORDNode* emptyTexts = order->AddChild(std::make_unique<CQORDStaticTextCollection>(&context_));
  struct Case {
    const CQORDNode* node;
    // With false the path ends at the parent: the order gives "Sales\Forms" instead of
    // "Sales\Forms\Order", and the root, which has no parent, gives an empty path.
    bool includeSelf;
    const char* path;
  } cases[] = {
      {root_.get(), true, "Sales"},
      {root_.get(), false, ""},
      {forms, true, "Sales\\Forms"},
      {order, true, "Sales\\Forms\\Order"},
      {order, false, "Sales\\Forms"},
      {untitled, true, "Sales\\Forms\\Order\\Untitled"},
      {emptyGroup, true, "Sales\\Forms\\Order\\"},
      {emptyTexts, true, "Sales\\Forms\\Order\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(PathOf(*c.node, c.includeSelf), c.path);
}

TEST_F(AnalysisTree, FindChildByNameIgnoresCaseAndAnswersTheFirst) {
  CQORDNode* first = root_->AddChild(std::make_unique<CQORDPureNode>(&context_));
  first->SetKey("Fields");
  // Differs from the first child by case alone, so the search for "fields" fits both and only the
  // order of the children decides between them.
  root_->AddChild(std::make_unique<CQORDPureNode>(&context_))->SetKey("FIELDS");
  CQORDNode* found = nullptr;
  EXPECT_EQ(root_->FindChildByName("fields", &found), 0u);
  EXPECT_EQ(found, first);
  // Preset to a real node, so the last check shows that a failed search leaves the caller's
  // pointer alone rather than clearing it.
  CQORDNode* untouched = root_.get();
  EXPECT_EQ(root_->FindChildByName("Views", &untouched), MSG_QORD_NODE_NOT_FOUND);
  EXPECT_EQ(untouched, root_.get());
}

TEST_F(AnalysisTree, GetGroupNodeWritesTheHeadingDocumentOnce) {
  CQORDNode* made = nullptr;
  CQORDNode* again = nullptr;
  ASSERT_EQ(root_->GetGroupNode("Forms", &made), 0u);
  // The other spelling must find the heading made above. If the lookup minded case, a second node
  // and a second document would appear.
  ASSERT_EQ(root_->GetGroupNode("FORMS", &again), 0u);
  EXPECT_EQ(made, again);
  // Comparing the whole list checks two things at once: there is exactly one document with this
  // key, and it is the one the node is bound to.
  ASSERT_EQ(DocumentsKeyed("Forms"), std::vector<NOTEID>{made->GetNoteId()});
  const auto items = Items(made->GetNoteId());
  EXPECT_EQ(Number(made->GetNoteId(), "$QORDType"), 20);
  EXPECT_EQ(Text(made->GetNoteId(), "fspvName_WB"), "Forms");
  // The category is the path of the parent, without the heading's own name.
  EXPECT_EQ(Text(made->GetNoteId(), "fspvCategory_WB"), "Sales");
  EXPECT_EQ(Item(items, "Form"), nullptr);
  EXPECT_EQ(RefTarget(made->GetNoteId()), UnidText(root_->GetNoteId()));
  // A heading takes its parent's document as its own parent document.
  EXPECT_STREQ(made->GetDocUnid(), root_->GetDocUnid());
}

// Nodes bound to the documents a search of the analysis database finds, by their summaries.
struct BoundNodes {
  AnalysisRunContext* context;
  // Owns the nodes, so they outlive the search and can be compared with the written documents
  // afterwards.
  std::vector<std::unique_ptr<CQORDNode>> nodes;
};

STATUS BindMatch(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* bound = static_cast<BoundNodes*>(context);
  // The node starts without a context, so the later GetContext check proves that Bind sets it. It
  // is stored before it is bound and therefore stays in the list whatever status Bind returns.
  auto& node = bound->nodes.emplace_back(std::make_unique<TestElement>(nullptr));
  return node->Bind(match->ID, summary, bound->context);
}

TEST_F(AnalysisTree, BindReadsTheKeyAndTheSequenceFromTheSummary) {
  // Longer than a key may be: of the 1100 characters, Bind is expected to keep the first 1023.
  const std::string longKey(1100, 'k');
  const struct {
    const char* key;
    // A negative number means that no sequence item is written. Bind then gives 0, while a
    // fraction is cut and not rounded: 7.9 becomes 7.
    double sequence;
    // Null stands for the cut form of longKey, which is worked out in the checking loop.
    const char* boundKey;
    int32_t boundSequence;
  } cases[] = {
      {"0123456789ABCDEF0123456789ABCDEF", 7.9, "0123456789ABCDEF0123456789ABCDEF", 7},
      {nullptr, -1, "", 0},
      {longKey.c_str(), 2, nullptr, 2},
  };
  std::vector<NOTEID> ids;
  for (const auto& c : cases) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    if (c.key) WriteTextItem(note, "$QORDKey", CKRVString(c.key));
    if (c.sequence >= 0) ItemSetNumber(note, "$QORDSequence", c.sequence);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    // Kept in the order of the cases, so ids[i] belongs to cases[i].
    ids.push_back(id);
    NoteClose(note);
  }
  BoundNodes bound{&context_, {}};
  ASSERT_EQ(DbSearch(analysisDb_, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, BindMatch,
                     &bound, nullptr),
            NOERROR);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CQORDNode* node = nullptr;
    // Picks the node by note id, so the test depends neither on the order in which the search
    // reports documents nor on what else the database holds.
    for (const auto& candidate : bound.nodes)
      if (candidate->GetNoteId() == ids[i]) node = candidate.get();
    ASSERT_NE(node, nullptr) << i;
    EXPECT_EQ(node->GetContext(), &context_);
    const std::string expectedKey = cases[i].boundKey ? cases[i].boundKey : longKey.substr(0, 1023);
    EXPECT_EQ(std::string(node->GetKey().GetText()), expectedKey) << i;
    EXPECT_EQ(static_cast<const TestElement*>(node)->GetSequence(), cases[i].boundSequence) << i;
  }
}

// A form with a button below a heading, and a field with a formula part of its own.
class PurgedForm : public AnalysisTree {
 protected:
  // Builds Order with two branches: the heading "Buttons" holding "1. Button", and the field
  // "Status" holding "Default Value".
  void SetUp() override {
    AnalysisTree::SetUp();
    form_ = AddElement(root_.get(), "Order");
    ASSERT_EQ(form_->GetGroupNode("Buttons", &buttons_), 0u);
    button_ = AddElement<CQORDButton>(buttons_, "1. Button");
    field_ = AddElement<CQORDField>(form_, "Status");
    formula_ = AddElement<CQORDFormula>(field_, "Default Value");
  }
  // These pointers own nothing, since the nodes belong to the tree. After a complete purge
  // buttons_, button_ and formula_ are no longer in it, so a test must not use them any more.
  TestElement* form_ = nullptr;
  CQORDNode* buttons_ = nullptr;
  CQORDNode* button_ = nullptr;
  CQORDNode* field_ = nullptr;
  CQORDNode* formula_ = nullptr;
};

TEST_F(PurgedForm, PurgeKeepsTheFormAndItsFieldsAndDropsTheOtherParts) {
  // The ids are taken before the purge, because the dropped nodes cannot be asked for them later.
  const NOTEID formId = form_->GetNoteId(), fieldId = field_->GetNoteId();
  const NOTEID partIds[] = {buttons_->GetNoteId(), button_->GetNoteId(), formula_->GetNoteId()};
  EXPECT_EQ(form_->PurgeSubnodes(false), 0u);
  EXPECT_TRUE(Exists(formId));
  EXPECT_TRUE(Exists(fieldId));
  for (NOTEID id : partIds) EXPECT_FALSE(Exists(id)) << id;
  ASSERT_EQ(form_->GetChildCount(), 1u);
  EXPECT_EQ(form_->GetChildren().front().get(), field_);
  // The field survives, but the purge reaches into it and takes its formula away.
  EXPECT_EQ(field_->GetChildCount(), 0u);
  EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(PurgedForm, ADocumentThatCannotBeDeletedIsReportedAndKept) {
  constexpr NOTEID kMissing = 0x7FFFF0;
  // Only the node's id changes, so the purge tries to delete a document that does not exist and
  // fails at this one node.
  button_->SetNoteId(kMissing);
  CKRVHostUIScope scope(RecordLine);
  // A failed deletion does not fail the purge: the result is still 0, and the error shows up in
  // the logged lines alone.
  EXPECT_EQ(form_->PurgeSubnodes(false), 0u);
  ASSERT_EQ(LoggedLines().size(), 1u);
  EXPECT_EQ(LoggedLines()[0].level, HUI_LEVEL_ERROR);
  // The button keeps its place, so its heading keeps its document too.
  EXPECT_EQ(button_->GetNoteId(), kMissing);
  ASSERT_EQ(buttons_->GetChildCount(), 1u);
  EXPECT_TRUE(Exists(buttons_->GetNoteId()));
  // The heading and the field, where the purge without a failure leaves just the field.
  EXPECT_EQ(form_->GetChildCount(), 2u);
}

// Forms below their heading at the end of a run: one seen, two vanished, one outside the
// run's scope; and a heading left empty.
class CompletedRun : public AnalysisTree {
 protected:
  void SetUp() override {
    AnalysisTree::SetUp();
    ASSERT_EQ(root_->GetGroupNode("Forms", &forms_), 0u);
    ASSERT_EQ(root_->GetGroupNode("Agents", &agents_), 0u);
    // All four forms share the key "Form", so the tests tell them apart by these pointers and not
    // by key.
    for (TestElement** form : {&seen_, &vanished_, &vanishedToo_, &outOfScope_}) *form = AddElement(forms_, "Form");
    seen_->SetTitle("Seen");
    vanished_->SetTitle("Vanished");
    // Neither put in scope nor marked seen itself, so whatever happens to it comes from the form
    // above it.
    part_ = AddElement<CQORDButton>(vanished_, "1. Button");
    // outOfScope_ is left out on purpose. Like the vanished forms it is never marked seen, so
    // scope is the one thing that keeps it in place.
    for (TestElement* form : {seen_, vanished_, vanishedToo_}) form->SetInScope();
    seen_->MarkSeen();
  }
  CQORDNode* forms_ = nullptr;
  CQORDNode* agents_ = nullptr;
  TestElement* seen_ = nullptr;
  TestElement* vanished_ = nullptr;
  TestElement* vanishedToo_ = nullptr;
  TestElement* outOfScope_ = nullptr;
  CQORDNode* part_ = nullptr;
};

TEST_F(CompletedRun, VanishedElementsMoveBelowDeletedItemsMarkedDeleted) {
  EXPECT_EQ(root_->Complete(0), 0u);
  const auto deletedItems = DocumentsKeyed("Deleted Items");
  const auto fromForms = DocumentsKeyed("Deleted From: Sales\\Forms");
  // Two forms vanish, yet one "Deleted Items" and one "Deleted From" heading are expected:
  // elements from the same parent share them.
  ASSERT_EQ(deletedItems.size(), 1u);
  ASSERT_EQ(fromForms.size(), 1u);
  EXPECT_EQ(RefTarget(deletedItems[0]), UnidText(root_->GetNoteId()));
  EXPECT_EQ(RefTarget(fromForms[0]), UnidText(deletedItems[0]));
  for (const CQORDNode* moved : {vanished_, vanishedToo_}) {
    EXPECT_EQ(Number(moved->GetNoteId(), "fspvDeleted_WB"), 1);
    EXPECT_EQ(RefTarget(moved->GetNoteId()), UnidText(fromForms[0]));
    // A moved node counts as seen afterwards, so IsSeen alone does not tell that the run met the
    // element.
    EXPECT_TRUE(moved->IsMoved() && moved->IsSeen());
  }
  EXPECT_EQ(Number(part_->GetNoteId(), "fspvDeleted_WB"), 1);
  EXPECT_TRUE(part_->IsSeen());
  // The category of a moved document stays what it was.
  EXPECT_EQ(Text(vanished_->GetNoteId(), "fspvCategory_WB"), "Sales\\Forms");
  for (const CQORDNode* kept : {static_cast<CQORDNode*>(seen_), static_cast<CQORDNode*>(outOfScope_)}) {
    // Moved documents carry 1 here; -1 is what the tests expect for a document left unmarked.
    EXPECT_EQ(Number(kept->GetNoteId(), "fspvDeleted_WB"), -1);
    EXPECT_EQ(RefTarget(kept->GetNoteId()), UnidText(forms_->GetNoteId()));
  }
}

TEST_F(CompletedRun, AnEmptyHeadingMovesToo) {
  EXPECT_EQ(root_->Complete(0), 0u);
  // "Agents" hangs directly below the root, so its "Deleted From" heading carries the root's path
  // alone.
  const auto fromRoot = DocumentsKeyed("Deleted From: Sales");
  ASSERT_EQ(fromRoot.size(), 1u);
  EXPECT_EQ(Number(agents_->GetNoteId(), "fspvDeleted_WB"), 1);
  EXPECT_EQ(RefTarget(agents_->GetNoteId()), UnidText(fromRoot[0]));
  // "Forms" loses two children but still holds the seen form and the one out of scope, so it is
  // not empty and stays.
  EXPECT_EQ(Number(forms_->GetNoteId(), "fspvDeleted_WB"), -1);
}

}  // namespace
}  // namespace qord_test
