// The link writer: the items of each link type, the display name cut after 25 characters,
// a named element with a zero replica id, and the document's universal id.
#include <gtest/gtest.h>

#include <string>

#include "PartDocumentFixture.h"

namespace qord_test {
namespace {

class LinkDocuments : public PartDocuments {
 protected:
  // The sequence is fixed at 2, which is why each expected name starts with 3 and the sort item
  // holds 2. The name handed back through displayName is passed on only when the caller asks for
  // it.
  NOTEID Write(const LinkParts& parts, std::string* name = nullptr) {
    auto* link = NewPart<CQORDLink>(nullptr);
    CKRVString displayName;
    EXPECT_EQ(link->Analyze(2, parts, &displayName, nullptr), 0u);
    if (name) *name = displayName.GetText();
    return link->GetNoteId();
  }
};

TEST_F(LinkDocuments, ItemsByType) {
  struct Case {
    int32_t type;
    const char* value;
    const char* name;
    const char* typeWord;  // null: no item
  };
  // The first URL is 30 characters long and its name keeps 25 of them, up to the slash after c. An
  // empty value leaves out the parentheses, and so does type 5, which has no type word and shows
  // no value although x is given.
  const Case cases[] = {
      {0, "http://example.com/a/b/c/d/e/f",  // 30 characters
       "3. URL Link ( http://example.com/a/b/c/... )", "URL"},
      {0, "http://x", "3. URL Link ( http://x )", "URL"},
      {1, "Orders", "3. Resource Link ( Orders )", "NamedElement"},
      {2, "", "3. DocLink", "RivovLink"},
      {5, "x", "3. Link", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkParts parts;
    parts.type = c.type;
    parts.value = CKRVString(c.value);
    parts.target = CKRVString("_top");
    parts.elementKind = 2;
    std::string name;
    const NOTEID id = Write(parts, &name);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(Text(id, "fspvName_WB"), c.name);
    EXPECT_EQ(Text(id, "Form"), "CLNK00");
    EXPECT_EQ(Number(id, "$QORDType"), 28);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 40);
    EXPECT_EQ(Number(id, "fspvSort_WB"), 2);
    // The cut applies to the name alone; the value item keeps all 30 characters.
    EXPECT_EQ(Text(id, "flnkValue"), c.value);
    EXPECT_EQ(Text(id, "flnkTarget"), "_top");
    EXPECT_EQ(Has(id, "flnkType"), c.typeWord != nullptr);
    if (c.typeWord) EXPECT_EQ(Text(id, "flnkType"), c.typeWord);
    EXPECT_EQ(RefTarget(id), UnidText(element_->GetNoteId()));
  }
}

TEST_F(LinkDocuments, NamedElementsAndRivovLinks) {
  const DBID zero{};
  LinkParts named;
  named.type = 1;
  named.elementKind = 99;
  named.replicaId = &zero;
  NOTEID id = Write(named);
  EXPECT_EQ(Text(id, "flnkRepID"), "00000000:00000000");
  EXPECT_FALSE(Has(id, "flnkDbLink"));
  EXPECT_FALSE(Has(id, "flnkDatabase"));
  EXPECT_EQ(Text(id, "flnkClass"), "Unknown");

  // The second word is printed first, so the pair 0x11, 0x22 reads as 00000022:00000011.
  const DBID other{{0x11, 0x22}};
  // Only the changed fields are set again; type 1 carries over from the first link. replicaId is a
  // plain pointer, so other must live through the call.
  named.replicaId = &other;
  named.elementKind = 7;
  named.database = CKRVString("sales.nsf");
  id = Write(named);
  EXPECT_EQ(Text(id, "flnkRepID"), "00000022:00000011");
  EXPECT_TRUE(Has(id, "flnkDbLink"));
  EXPECT_EQ(Text(id, "flnkDatabase"), "sales.nsf");
  EXPECT_EQ(Text(id, "flnkClass"), "Page");

  LinkParts rivov;
  rivov.type = 2;
  rivov.database = CKRVString("db.nsf");
  rivov.server = CKRVString("Hub");
  id = Write(rivov);
  EXPECT_EQ(Text(id, "flnkDatabase"), "db.nsf");
  EXPECT_EQ(Text(id, "flnkServer"), "Hub");
}

}  // namespace
}  // namespace qord_test
