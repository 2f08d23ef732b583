// What a copy leaves of the target's elements, copied directly or pasted from the clipboard
// alike: an earlier copy the user edited stays beside the element an Add copies, a deleted
// element raises no name clash, and the source's check-out state never travels.
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "HolbFixture.h"
#include "core/items/IdentifierText.h"
#include "engine/copy/Clipboard.h"
#include "engine/copy/CopyElement.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/nodes/AUINode.h"

namespace {

class CopyIntoTargetTest : public HolbFixture {
 protected:
  // The two ways an element reaches a target: each answers a clash with the answers given.
  using CopyWay = std::function<void(CopyIntoTargetTest& test, CHOLBDatabase& target, std::deque<uint32_t> answers)>;
  struct Way {
    const char* name;
    CopyWay copy;
  };
  static const Way WAYS[2];

  void SetUp() override {
    HolbFixture::SetUp();
    m_library = std::make_unique<CHOLBDatabase>(MakeDatabase("lib.ntf", "Lib", "StdLib"));
    AddNote(m_library->GetHandle(), NOTE_CLASS_FORM, "Orders",
            {{"Marker", "library"}, {"$NOLVAOwner", "CN=Ann/O=Org"}, {"$NOLVATime", "checked out"}});
  }
  CKRVNoteSetNode* LibraryOrders() {
    CKRVNoteSetNode* node = nullptr;
    m_library->GetCollection()->FindByName("Orders", DESIGN_KIND_FORM, nullptr, &node);
    return node;
  }
  // The clash question's answers, in turn, and the questions asked.
  HolbClashPrompt Prompt(std::deque<uint32_t> answers) {
    return [this, answers](const CKRVString& element, bool) mutable {
      m_asked.emplace_back(element.GetText());
      const uint32_t answer = answers.empty() ? 0 : answers.front();
      if (!answers.empty()) answers.pop_front();
      return answer;
    };
  }
  void CopyDirectly(CHOLBDatabase& target, std::deque<uint32_t> answers) {
    CopyOptions options;
    PrepareCopyOptions(&options, COPY_INHERIT, {m_library.get()});
    options.askClash = Prompt(std::move(answers));
    AUINode into(&target, AUI_ITEM_ELEMENT);
    EXPECT_EQ(AUINode(m_library.get(), AUI_ITEM_ELEMENT, LibraryOrders()).CopyTo(into, options), NOERROR);
  }
  void PasteInto(CHOLBDatabase& target, std::deque<uint32_t> answers) {
    LibraryOrders()->entry->SelectionBits = DIENTRY_SELECTED;
    ASSERT_EQ(CopyToClipboard(*m_library->GetCollection(), CLIPBOARD_EMPTY_FIRST), NOERROR);
    EXPECT_EQ(Paste(*target.GetCollection(), 0, nullptr, Prompt(std::move(answers))), NOERROR);
  }
  // Marker, universal id and check-out owner of each form of the target, in note order.
  struct Form {
    std::string marker;
    std::string owner;
    std::string unid;
  };
  static std::vector<Form> Forms(DBHANDLE db) {
    std::vector<Form> forms;
    for (NOTEID id : NotesOf(db, NOTE_CLASS_FORM)) {
      ORIGINATORID oid{};
      NoteInfoById(db, id, &oid, nullptr, nullptr);
      CKRVString unid;
      FormatUnid(unid, UNID{oid.File, oid.Note});
      forms.push_back({Text(db, id, "Marker"), Text(db, id, "$NOLVAOwner"), unid.GetText()});
    }
    return forms;
  }
  static void Edit(DBHANDLE db, NOTEID id, const char* marker) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    WriteTextItem(note, "Marker", CKRVString(marker));
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  std::unique_ptr<CHOLBDatabase> m_library;
  std::vector<std::string> m_asked;
};

const CopyIntoTargetTest::Way CopyIntoTargetTest::WAYS[2] = {
    {"direct copy", [](CopyIntoTargetTest& test, CHOLBDatabase& target,
                       std::deque<uint32_t> answers) { test.CopyDirectly(target, std::move(answers)); }},
    {"paste", [](CopyIntoTargetTest& test, CHOLBDatabase& target,
                 std::deque<uint32_t> answers) { test.PasteInto(target, std::move(answers)); }},
};

// The element copied earlier carries the library's universal id; Add must not save over it.
TEST_F(CopyIntoTargetTest, AddKeepsTheEditedEarlierCopyBesideTheNewOne) {
  for (const Way& way : WAYS) {
    SCOPED_TRACE(way.name);
    CHOLBDatabase target(MakeDatabase(std::string(way.name) + ".nsf", "Target", ""));
    CopyDirectly(target, {});
    const std::vector<NOTEID> first = NotesOf(target.GetHandle(), NOTE_CLASS_FORM);
    ASSERT_EQ(first.size(), 1u);
    Edit(target.GetHandle(), first[0], "edited in the target");
    ASSERT_EQ(target.GetCollection()->ReloadEntry(target.GetCollection()->FindById(first[0])), NOERROR);

    for (uint32_t answer : {CLASH_ADD, CLASH_ADD_ALL}) {
      m_asked.clear();
      way.copy(*this, target, {answer});
      EXPECT_EQ(m_asked, std::vector<std::string>{"Form: Orders"});
    }
    const std::vector<Form> forms = Forms(target.GetHandle());
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(NotesOf(target.GetHandle(), NOTE_CLASS_FORM).front(), first[0]);
    EXPECT_EQ(forms[0].marker, "edited in the target");
    std::set<std::string> unids;
    for (const Form& form : forms) {
      if (&form != &forms[0]) EXPECT_EQ(form.marker, "library");
      EXPECT_EQ(form.owner, "<none>");  // no check-out state travels with a copy
      unids.insert(form.unid);
    }
    EXPECT_EQ(unids.size(), 3u);
    EXPECT_EQ(target.GetCollection()->GetCount(), 3);
  }
}

// A deleted element whose entry the target's collection keeps until the pane's next resync.
TEST_F(CopyIntoTargetTest, DeletedElementIsNoClash) {
  struct Case {
    const char* name;
    bool liveTwin;  // a live "Orders" after the deleted one
    size_t asked;
    std::vector<std::string> markers;
  };
  const Case cases[] = {
      {"only the deleted one", false, 0, {"library"}},
      {"the live one is replaced", true, 1, {"library"}},
  };
  for (const Way& way : WAYS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way.name) + ": " + c.name);
      CHOLBDatabase target(MakeDatabase(std::string(way.name) + std::to_string(c.liveTwin) + ".nsf", "Target", ""));
      AddNote(target.GetHandle(), NOTE_CLASS_FORM, "Orders", {{"Marker", "deleted"}});
      ASSERT_EQ(target.GetCollection()->GetCount(), 1);
      AUINode deleted(&target, AUI_ITEM_ELEMENT, &target.GetCollection()->GetEntries().front());
      ASSERT_EQ(deleted.Delete(), NOERROR);
      if (c.liveTwin) {
        const NOTEID live = AddNote(target.GetHandle(), NOTE_CLASS_FORM, "Orders", {{"Marker", "target"}});
        NOTEHANDLE note = NULLHANDLE;
        ASSERT_EQ(NoteOpenById(target.GetHandle(), live, 0, &note), NOERROR);
        ASSERT_EQ(target.GetCollection()->AddNote(note), NOERROR);
        NoteClose(note);
      }
      m_asked.clear();
      way.copy(*this, target, {CLASH_REPLACE});
      EXPECT_EQ(m_asked.size(), c.asked);
      std::vector<std::string> markers;
      for (const Form& form : Forms(target.GetHandle())) markers.push_back(form.marker);
      EXPECT_EQ(markers, c.markers);
    }
  }
}

}  // namespace
