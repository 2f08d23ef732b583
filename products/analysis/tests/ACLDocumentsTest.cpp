// The access-control-list documents of a source database's list made through the platform:
// the entry documents (levels 0 to 6, flags and roles), the list's own items, the compact form
// and the maximum Internet access hidden by the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "QordFixture.h"
#include "design/itemvalues/ItemComposite.h"
#include "rivov/acl.h"
#include "rivov/memory.h"
#include "rivov/test_controls.h"

namespace qord_test {
namespace {

using Texts = std::vector<std::string>;

struct Entry {
  const char* name;
  uint16_t level;
  uint16_t flags;
  std::vector<uint16_t> roles;  // privilege bits set
  // What the analysis gives.
  const char* levelWord;
  Texts types;
  Texts access;
  const char* rolesText;
  const char* line;
};

const std::vector<Entry> kEntries = {
    {"CN=Jo Person/O=Acme", 2, 0x0020 | 0x0004 | 0x1000, {}, "Reader", {"Person"}, {"PublicReader"}, "",
     "Name=' CN=Jo Person/O=Acme ' Level=Reader Flags=( Person,NoDelete )"},
    {"CN=Hub/O=Acme", 6, 0x0002 | 0x8000, {}, "Manager", {"Server", "AdminServer"},
     {"Create", "Delete", "Folder", "PRAgent", "PRFolder", "PublicReader", "PublicWriter", "Replicate", "RivovScript"},
     "", "Name=' CN=Hub/O=Acme ' Level=Manager Flags=( Server,AdminServer,Replicate or copy documents )"},
    {"Sales", 0, 0x0040 | 0x0008 | 0x1000, {}, "NoAccess", {"Group"}, {"Delete", "PRAgent"}, "",
     "Name=' Sales ' Level=No Access"},
    {"-Default-", 1, 0x1000, {}, "Depositor", {"None"}, {"Create", "Delete"}, "", "Name=' -Default- ' Level=Depositor"},
    {"CN=Ann Author/O=Acme", 3, 0x0001 | 0x0010 | 0x0080 | 0x0100, {}, "Author", {"None"},
     {"Delete", "Folder", "PRFolder", "PublicReader", "Replicate", "RivovScript"}, "",
     "Name=' CN=Ann Author/O=Acme ' Level=Author Flags=( AuthorNoCreate,CreatePrFolders,CreateFolders,"
     "CreateRivovScript,Replicate or copy documents )"},
    {"CN=Ed Editor/O=Acme", 4, 0x0200 | 0x0400 | 0x1000, {2, 5, 7}, "Editor", {"None"},
     {"Create", "Delete", "PublicReader", "PublicWriter"}, "[Low],[Admin],[Ops]",
     "Name=' CN=Ed Editor/O=Acme ' Level=Editor Flags=( PublicReader,PublicWriter ) Roles=( [Low],[Admin],[Ops] )"},
    {"CN=Dee Designer/O=Acme", 5, 0x1000, {}, "Designer", {"None"},
     {"Create", "Delete", "Folder", "PRAgent", "PRFolder", "PublicReader", "PublicWriter"}, "",
     "Name=' CN=Dee Designer/O=Acme ' Level=Designer"},
};

class ACLDocuments : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    DHANDLE acl = NULLHANDLE;
    ASSERT_EQ(AclRead(sourceDb_, &acl), NOERROR);
    for (const Entry& entry : kEntries) {
      ACL_PRIVILEGES privileges{};
      for (uint16_t bit : entry.roles) privileges.BitMask[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
      ASSERT_EQ(AclEntryAdd(acl, entry.name, entry.level, &privileges, entry.flags), NOERROR) << entry.name;
    }
    // Roles: two names apart only in case side by side, the same again apart, a name too
    // short and one below the listed privileges.
    for (const auto& [slot, name] : std::vector<std::pair<uint16_t, const char*>>{
             {2, "[Low]"}, {5, "[Admin]"}, {6, "[ADMIN]"}, {7, "[Ops]"}, {8, "[admin]"}, {9, "X"}})
      ASSERT_EQ(AclRoleNameSet(acl, slot, name), NOERROR);
    ASSERT_EQ(AclAdminServerSet(acl, "Hub/Acme"), NOERROR);
    ASSERT_EQ(AclFlagsSet(acl, ACL_UNIFORM_ACCESS | ACL_ADMIN_READER_AUTHOR), NOERROR);
    ASSERT_EQ(AclStore(sourceDb_, acl, 0), NOERROR);
    MemFree(acl);
    const uint16_t author = 3;
    ASSERT_EQ(RivovTestDbStoredValueSet(sourceDb_, "MaxPasswordAccess", &author, sizeof author), NOERROR);
  }
  // Analyses the stored list into a new "ACL Info" node.
  CQORDACLInfo* Analyze() {
    DHANDLE acl = NULLHANDLE;
    EXPECT_EQ(AclRead(sourceDb_, &acl), NOERROR);
    auto* node = static_cast<CQORDACLInfo*>(root_->AddChild(std::make_unique<CQORDACLInfo>(&context_)));
    EXPECT_EQ(node->Analyze("ACL Info", acl), 0u);
    MemFree(acl);
    return node;
  }
  // The paragraphs of a rich-text item of a document, one text a paragraph.
  Texts Paragraphs(NOTEID id, const char* name) const {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(analysisDb_, id, 0, &note) != NOERROR) return {"<no document>"};
    KRVSTATUS status = 0;
    CKRVItemComposite item(note, name, &status);
    Texts paragraphs;
    for (const auto& record : item.GetRecords()) {
      if (record->GetKind() == CD_KIND_PARAGRAPH) paragraphs.emplace_back();
      if (record->GetKind() == CD_KIND_TEXT && record->GetLength() > 8 && !paragraphs.empty())
        paragraphs.back().append(reinterpret_cast<const char*>(record->GetData()) + 8, record->GetLength() - 8);
    }
    paragraphs.erase(std::remove(paragraphs.begin(), paragraphs.end(), ""), paragraphs.end());
    NoteClose(note);
    return status ? Texts{"<absent>"} : paragraphs;
  }
  std::vector<NOTEID> DocumentsOfForm(const char* code) const {
    std::vector<NOTEID> found;
    for (NOTEID id = 1; id < 0x400; ++id)
      if (Exists(id) && Text(id, "Form") == code) found.push_back(id);
    return found;
  }
};

TEST_F(ACLDocuments, EveryEntryGetsItsDocument) {
  const CQORDACLInfo* node = Analyze();
  const NOTEID id = node->GetNoteId();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Text(id, "Form"), "CACL00");
  EXPECT_EQ(Number(id, "$QORDType"), 39);
  EXPECT_EQ(Text(id, "$QORDKey"), "ACL Info");
  EXPECT_EQ(std::string(node->GetDocUnid()), UnidText(id));
  const Texts names = List(id, "fdbpACLEntryList");
  EXPECT_EQ(names.size(), kEntries.size());
  EXPECT_EQ(node->GetChildCount(), kEntries.size());
  for (const Entry& entry : kEntries) {
    SCOPED_TRACE(entry.name);
    const std::vector<NOTEID> documents = DocumentsKeyed(entry.name);
    ASSERT_EQ(documents.size(), 1u);
    const NOTEID entryId = documents[0];
    EXPECT_EQ(Text(entryId, "Form"), "CAEN00");
    EXPECT_EQ(Number(entryId, "$QORDType"), 40);
    EXPECT_EQ(Number(entryId, "fspvIcon_WB"), 61);
    const auto at = std::find(names.begin(), names.end(), entry.name);
    ASSERT_NE(at, names.end());
    EXPECT_EQ(Number(entryId, "fspvSort_WB"), at - names.begin());  // its place in the enumeration
    EXPECT_EQ(Text(entryId, "faenName"), entry.name);
    EXPECT_EQ(Text(entryId, "faenLevel"), entry.levelWord);
    EXPECT_EQ(Text(entryId, "faenRoles"), entry.rolesText);
    EXPECT_EQ(List(entryId, "faenFlagsType"), entry.types);
    EXPECT_EQ(List(entryId, "faenFlagsAccess"), entry.access);
    EXPECT_EQ(Text(entryId, "fspvUNIDParent_WB"), UnidText(id));
    EXPECT_EQ(RefTarget(entryId), UnidText(id));
  }
  EXPECT_EQ(Paragraphs(id, "fdbpACLEntries"), Texts{"<absent>"});
}

TEST_F(ACLDocuments, TheListsOwnItems) {
  const NOTEID id = Analyze()->GetNoteId();
  EXPECT_EQ(Text(id, "fdbpACLAdminServer"), "CN=Hub/O=Acme");
  EXPECT_EQ(Text(id, "fdbpACLAdminServerFlag"), "Modify Reader or Author fields");
  EXPECT_EQ(Text(id, "fdbpACLUniformAccess"), "Yes");
  EXPECT_EQ(List(id, "fdbpRoles"), (Texts{"[Admin]", "[Ops]", "[admin]"}));
  EXPECT_EQ(Text(id, "fdbpACLMaxInternetName"), "Author");
  // The history as the platform keeps it, a line an entry.
  DHANDLE acl = NULLHANDLE, block = NULLHANDLE;
  uint16_t count = 0;
  ASSERT_EQ(AclRead(sourceDb_, &acl), NOERROR);
  ASSERT_EQ(AclHistoryGet(acl, &count, &block), NOERROR);
  MemFree(block);
  MemFree(acl);
  ASSERT_GT(count, 0);
  EXPECT_EQ(List(id, "fdbpACLHistory").size(), count);
}

TEST_F(ACLDocuments, TheCompactFormHasALineAnEntry) {
  context_.aclEntriesWanted = false;
  const NOTEID id = Analyze()->GetNoteId();
  EXPECT_TRUE(DocumentsOfForm("CAEN00").empty());
  EXPECT_EQ(Text(id, "fdbpACLHasEntries"), "Yes");
  Texts lines;
  for (const std::string& name : List(id, "fdbpACLEntryList"))
    for (const Entry& entry : kEntries)
      if (name == entry.name) lines.push_back(entry.line);
  EXPECT_EQ(Paragraphs(id, "fdbpACLEntries"), lines);
}

// A second analysis writes over the earlier documents, so views keep their entries in
// place: the same ids, nothing left of the earlier items, the entries left over deleted.
TEST_F(ACLDocuments, AnalysedAgainOverItsEarlierDocuments) {
  CQORDACLInfo* node = Analyze();
  const NOTEID id = node->GetNoteId();
  const std::vector<NOTEID> entryDocuments = DocumentsOfForm("CAEN00");
  ASSERT_EQ(entryDocuments.size(), kEntries.size());
  const auto again = [&] {
    DHANDLE acl = NULLHANDLE;
    ASSERT_EQ(AclRead(sourceDb_, &acl), NOERROR);
    EXPECT_EQ(node->Analyze("ACL Info", acl), 0u);
    MemFree(acl);
  };
  again();
  EXPECT_EQ(node->GetNoteId(), id);
  EXPECT_EQ(DocumentsOfForm("CAEN00"), entryDocuments);
  EXPECT_EQ(node->GetChildCount(), kEntries.size());
  EXPECT_EQ(List(id, "fdbpACLEntryList").size(), kEntries.size());

  context_.aclEntriesWanted = false;
  again();
  EXPECT_EQ(node->GetNoteId(), id);
  EXPECT_TRUE(DocumentsOfForm("CAEN00").empty());
  EXPECT_EQ(node->GetChildCount(), 0u);
  EXPECT_EQ(Paragraphs(id, "fdbpACLEntries").size(), kEntries.size());
  again();  // the lines are written anew, not added to the earlier ones
  EXPECT_EQ(Paragraphs(id, "fdbpACLEntries").size(), kEntries.size());

  context_.aclEntriesWanted = true;
  again();
  EXPECT_EQ(node->GetNoteId(), id);
  EXPECT_EQ(DocumentsOfForm("CAEN00").size(), kEntries.size());
  EXPECT_EQ(Paragraphs(id, "fdbpACLEntries"), Texts{"<absent>"});
  EXPECT_EQ(Text(id, "fdbpACLHasEntries"), "");
}

// The call is looked up once per process: a process of its own (the threadsafe style runs
// the program again for this test alone) hides it before the first analysis looks it up.
TEST_F(ACLDocuments, MaxInternetAccessHiddenByThePlatformIsLeftOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RivovTestHideExport("NSFGetMaxPasswordAccess", 1);
        const NOTEID id = Analyze()->GetNoteId();
        const bool absent = List(id, "fdbpACLMaxInternetName") == Texts{"<absent>"};
        std::exit(absent && Text(id, "fdbpACLUniformAccess") == "Yes" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qord_test
