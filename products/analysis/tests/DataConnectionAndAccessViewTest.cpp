// Data connections and DB2 access views: parameters by position, flag letters, the masked
// password, OLE DB providers, and the field items of XML field descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QordFixture.h"
#include "design/itemvalues/ItemTextList.h"

namespace qord_test {
namespace {

using Texts = std::vector<std::string>;
using TextItems = std::vector<std::pair<const char*, Texts>>;

// Fixture that runs an element class directly on a handmade design note. The element is a local
// object outside the tree and its Analyze is called without the driver, so the result holds just
// what the class itself writes.
class ServiceResources : public AnalysisDatabase {
 protected:
  // Analyses a design note holding the text lists with a new `Element` into a new document.
  template <class Element>
  NOTEID Analyzed(const TextItems& items) {
    NOTEHANDLE design = NULLHANDLE, note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &design), NOERROR);
    for (const auto& [name, texts] : items) {
      std::vector<CKRVString> list;
      // Each text becomes one entry of a text list, so a parameter's position in the table is its
      // position in the item.
      for (const std::string& text : texts) list.emplace_back(text.c_str());
      WriteTextListFromList(design, name, list);
    }
    EXPECT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    Element element(&context_);
    EXPECT_EQ(element.Analyze(note, design), 0u);
    // The save comes before the id is read, because a new note gets its id by being saved, and the
    // checks read the stored document.
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    NoteClose(design);
    return id;
  }
  bool Has(NOTEID id, const char* name) const { return Item(Items(id), name) != nullptr; }
};

// The position gives the meaning: the password is at index 4, the connection count at 7, the flag
// letters at 8 and the procedures from 9 to 12. "beyond" is one entry more than the items checked
// below.
const Texts kGeneral = {"oledb", "srv", "db", "sa", "s3cret!", "own", "tab", "4", "TVu", "open", "upd", "ins", "del",
                        "beyond"};

TEST_F(ServiceResources, DataConnectionParametersFlagsAndOptions) {
  const NOTEID id = Analyzed<CQORDDataConnection>({{"$TITLE", {"Sales", "S"}},
                                                   {"$Flags", {"Pr"}},
                                                   {"$DCRClass", {"rdb"}},
                                                   {"$DCRGenProps", kGeneral},
                                                   {"$DCRCusProps", {"prov", "srv2", "db2", "ps", "auth"}}});
  EXPECT_EQ(Text(id, "Form"), "CDCN00");
  EXPECT_EQ(Number(id, "$QORDType"), 47);
  // The first title entry is the title and the rest are aliases.
  EXPECT_EQ(List(id, "fdcnTitle"), Texts{"Sales"});
  EXPECT_EQ(List(id, "fdcnAlias"), Texts{"S"});
  EXPECT_EQ(Text(id, "fdcnClass"), "rdb");
  // For "oledb" the custom list supplies server and database, so "srv2" and "db2" replace "srv"
  // and "db", while the user name still comes from the general list. The mask has eight characters
  // for a password of seven, so it does not give away the length.
  const std::pair<const char*, const char*> texts[] = {
      {"fdcnType", "oledb"},        {"fdcnServer", "srv2"},        {"fdcnDatabase", "db2"},   {"fdcnUserName", "sa"},
      {"fdcnPassword", "********"}, {"fdcnMDOwner", "own"},        {"fdcnMDName", "tab"},     {"fdcnOpenProc", "open"},
      {"fdcnUpdateProc", "upd"},    {"fdcnCreateProc", "ins"},     {"fdcnDeleteProc", "del"}, {"fdcnObjectType", "table"},
      {"fdcnMissRecord", "default"}, {"fdcnDataConflict", "default"}, {"fdcnSpaceTrim", "none"}, {"fdcnProvider", "prov"},
      {"fdcnProvStr", "ps"},        {"fdcnAuth", "auth"}};
  for (const auto& [item, value] : texts) EXPECT_EQ(Text(id, item), value) << item;
  EXPECT_EQ(Number(id, "fdcnConnects"), 4);
  EXPECT_EQ(List(id, "fdcnOptions"), (Texts{"Preserve", "NoChange", "Changed_Fields"}));
  // The stored password is in no item of any document of the analysis database.
  for (NOTEID each = 1; each < 0x400; ++each)
    if (Exists(each))
      for (const auto& item : Items(each))
        EXPECT_EQ(std::string(item.value.begin(), item.value.end()).find("s3cret!"), std::string::npos) << item.name;
}

TEST_F(ServiceResources, DataConnectionWithoutFlagsOrOleDb) {
  Texts general = kGeneral;
  // The type is compared by case: in capitals it is not taken for OLE DB, so the provider item is
  // missing and the server stays "srv" although a custom list is present.
  general[0] = "OLEDB";
  // An empty password stays empty instead of being masked, which lets a reader see that none is
  // stored.
  general[4] = "";
  // Without flag letters the four items that depend on them are not written, but the options item
  // is.
  general[8] = "";
  const NOTEID id =
      Analyzed<CQORDDataConnection>({{"$DCRGenProps", general}, {"$DCRCusProps", {"prov", "srv2", "db2"}}});
  for (const char* item : {"fdcnObjectType", "fdcnMissRecord", "fdcnDataConflict", "fdcnSpaceTrim", "fdcnProvider"})
    EXPECT_FALSE(Has(id, item)) << item;
  EXPECT_TRUE(Has(id, "fdcnOptions"));
  EXPECT_EQ(Text(id, "fdcnServer"), "srv");
  EXPECT_EQ(Text(id, "fdcnPassword"), "");
}

TEST_F(ServiceResources, AccessViewFieldDescriptions) {
  // Each field lacks one type tag, and the second opens with a lower-case tag, which must be
  // recognised too.
  const std::string twoFields =
      "<FLDNAME>Name</FLDNAME><NT>Text</NT><NAME>Person</NAME>"
      "<fldname>Town</fldname><DB2T>VARCHAR</DB2T><NAME>Place</NAME>";
  // Title and alias arrive in one text here and are split at the bar, with the blanks around it
  // removed.
  const NOTEID id = Analyzed<CQORDDB2DAV>({{"$TITLE", {"People | P"}}, {"$Flags", {"w"}}, {"$DAVFldDesc", {twoFields}}});
  EXPECT_EQ(Text(id, "Form"), "CDAV00");
  EXPECT_EQ(Text(id, "fdavTitle"), "People");
  EXPECT_EQ(List(id, "fdavAlias"), Texts{"P"});
  // A later field overwrites the class, so "Town" replaces "Name". "Text" survives from the first
  // field because the second has no such tag, and the names are joined by commas.
  EXPECT_EQ(Text(id, "fdavClass"), "Town");
  EXPECT_EQ(Text(id, "fdavType"), "Text");
  EXPECT_EQ(Text(id, "fdavDB2Type"), "VARCHAR");
  EXPECT_EQ(Text(id, "fdavForms"), "Person,Place");
  EXPECT_EQ(List(id, "fdavOptions"), Texts{"HideFromWeb"});

  // The tags are not closed, so no field is read and the field items stay away, while the options
  // are written regardless.
  const NOTEID broken = Analyzed<CQORDDB2DAV>({{"$TITLE", {"People"}}, {"$DAVFldDesc", {"<FLDNAME>Name<NT>"}}});
  EXPECT_FALSE(Has(broken, "fdavClass"));
  EXPECT_FALSE(Has(broken, "fdavForms"));
  EXPECT_TRUE(Has(broken, "fdavOptions"));
}

}  // namespace
}  // namespace qord_test
