// Links to named elements through the design notes that hold them: a form's rich-text body
// and an outline's entries name their elements by name, replica id and formulas; an outline
// is searched but its entries never change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "ItemValueTestFixture.h"
#include "design/itemvalues/DesignItemServices.h"
#include "design/notes/DesignNoteClasses.h"
#include "design/references/DesignReference.h"
#include "richtext/rewrite/DesignServices.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"

namespace {

using namespace composite_test;

constexpr uint32_t kOfferAll = REWRITE_OFFER_FORMULA | REWRITE_OFFER_TEXT;
constexpr uint32_t kReplica[2] = {0x11223344, 0x55667788};

// A compiled formula standing in for a real one: its length, then element names separated
// by ';', which the stand-in evaluation below turns into references.
std::string Formula(const std::string& names) {
  std::string formula;
  formula += WordBytes(static_cast<uint32_t>(names.size() + 2));
  return formula + names;
}

KRVSTATUS NameElements(const void* formula, uint16_t length, ReferenceCollector* collector) {
  const std::string names(static_cast<const char*>(formula) + 2, length - 2u);
  for (size_t start = 0; start <= names.size();) {
    const size_t end = std::min(names.find(';', start), names.size());
    std::unique_ptr<DesignReference> reference;
    CreateDesignReference(collector->expectedKind, names.substr(start, end - start).c_str(), collector->path,
                          &reference);
    AddDesignReference(collector->references, std::move(reference));
    start = end + 1;
  }
  return 0;
}

// A link to a named element: a file hint names its database, else the replica id does; with
// `formula` the main part is compiled formula code.
std::string NamedLink(uint16_t signature, const std::string& file, const std::string& main, bool formula = false) {
  std::string body;
  body += LongBytes(formula ? 1 : 0);
  body += WordBytes(3);  // a named element
  body += WordBytes(3);  // of a form
  body += WordBytes(static_cast<uint32_t>(main.size()));
  body += WordBytes(0);  // no server hint
  body += WordBytes(static_cast<uint32_t>(file.size()));
  body += std::string(8, '\0');
  body += file;
  body += LongBytes(kReplica[0]);
  body += LongBytes(kReplica[1]);
  return WordRecord(signature, body + main);
}

// Outline data: a header without extra words, then entries of a title, a source and an
// alias, each behind its data type.
std::string Typed(uint16_t type, const std::string& data) {
  std::string part;
  part += WordBytes(type);
  return part + data;
}
std::string OutlineEntry(const std::string& title, const std::string& source, const std::string& alias) {
  std::string fixed(72, '\0');
  auto put = [&fixed](size_t offset, size_t value) {
    fixed[offset] = static_cast<char>(value & 0xFF);
    fixed[offset + 1] = static_cast<char>(value >> 8);
  };
  const std::string parts[] = {Typed(TYPE_TEXT, title), Typed(TYPE_TEXT, source), Typed(TYPE_TEXT, alias)};
  put(0, 72);
  put(2, parts[0].size() + parts[1].size() + parts[2].size());
  put(16, parts[0].size());
  put(20, parts[1].size());
  put(36, parts[2].size());
  return fixed + parts[0] + parts[1] + parts[2];
}
std::string OutlineData(const std::vector<std::string>& entries) {
  std::string data;
  data += WordBytes(257);
  data.resize(74, '\0');
  for (const std::string& entry : entries) data += entry;
  return data;
}

// Replaces "Home" and names where each part lies: item, detail kind and the entry above it.
struct Search {
  std::vector<std::string> found;

  static KRVSTATUS Callback(int32_t kind, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                            CKRVLocationPath* path, void* userData) {
    const std::string part(static_cast<const char*>(text), length);
    const LocationEntry& top = path->GetEntry(path->GetDepth() - 1);
    static_cast<Search*>(userData)->found.push_back(std::string(path->GetItemName()) + " " + std::to_string(kind) +
                                                    " #" + std::to_string(path->GetDetailKind()) + " [" +
                                                    std::to_string(top.code) + "] " + part);
    const std::string put = part == "Home" ? "Start" : part;
    return out->AppendBytes(put.data(), static_cast<uint32_t>(put.size()));
  }
};

class LinkReferences : public ItemValueTest {
 protected:
  void SetUp() override {
    ItemValueTest::SetUp();
    InstallDesignItemServices();
    LanguageServices language;
    language.collectFormulaReferences = NameElements;
    InstallLanguageServices(language);
    path_.Push(3, "Element");
  }
  void TearDown() override {
    InstallDesignServices({});
    InstallLanguageServices({});
    ItemValueTest::TearDown();
  }
  void SetClass(uint16_t noteClass, const char* flags) {
    ASSERT_EQ(NoteHeaderSet(note_, NOTE_FIELD_CLASS, &noteClass), NOERROR);
    Append("$Flags", TYPE_TEXT, flags);
  }
  std::unique_ptr<CKRVDesignNote> Made() {
    std::unique_ptr<CKRVDesignNote> made;
    EXPECT_EQ(CreateDesignNote(note_, &made), 0u);
    return made;
  }
  // Each reference as its kind, name, target database and replica id.
  std::vector<std::string> Collected() {
    DesignReferenceList list;
    EXPECT_EQ(Made()->CollectReferences(COLLECT_REFERENCES_MODE, &path_, db_, &list), 0u);
    std::vector<std::string> lines;
    for (size_t i = 0; i < list.GetCount(); ++i) {
      const DesignReference& reference = list.GetReference(i);
      lines.push_back(std::to_string(reference.Kind) + " " + std::string(reference.Name) + " " +
                      std::string(reference.Target) + " " + std::to_string(reference.ReplicaId[0]));
    }
    return lines;
  }

  CKRVLocationPath path_;
};

TEST_F(LinkReferences, FormBodyLinksNameTheirElements) {
  SetClass(NOTE_CLASS_FORM, "");
  Append("$Body", TYPE_COMPOSITE,
         Records({Paragraph(), NamedLink(0xFFF6, "other.nsf", "Main"), NamedLink(0xFF78, "", "Invoice"),
                  NamedLink(0xFF5A, "", Formula("A;B") + Formula("Page") + Formula("sales.nsf"), true)}));
  const std::vector<std::string> expected = {"1 Main other.nsf 0", "1 Invoice  287454020", "18 A sales.nsf 0",
                                             "18 B sales.nsf 0"};
  EXPECT_EQ(Collected(), expected);
}

TEST_F(LinkReferences, OutlineSearchFindsEntriesButNeverChangesThem) {
  SetClass(NOTE_CLASS_FILTER, "m");
  const std::string entries = OutlineData({OutlineEntry("Home", "plain", "home"), OutlineEntry("Orders", "", "Home")});
  Append("$SiteMapList", TYPE_OUTLINE, entries);
  Search search;
  ASSERT_EQ(Made()->Rewrite(kOfferAll, &path_, Search::Callback, &search), 0u);
  const std::vector<std::string> expected = {"$SiteMapList 2 #13 [97] Home", "$SiteMapList 2 #173 [97] home",
                                             "$SiteMapList 2 #13 [97] Orders", "$SiteMapList 2 #173 [97] Home"};
  EXPECT_EQ(search.found, expected);
  EXPECT_EQ(Values("$SiteMapList"), std::vector<std::string>{entries});
  EXPECT_EQ(path_.GetDepth(), 1u);
}

TEST_F(LinkReferences, OutlineEntriesNameTheirTargets) {
  SetClass(NOTE_CLASS_FILTER, "m");
  Append("$SiteMapList", TYPE_OUTLINE,
         OutlineData({OutlineEntry("Home", NamedLink(0xFFF6, "other.nsf", "Main"), ""),
                      OutlineEntry("Orders", NamedLink(0xFFF6, "", "Orders"), "")}));
  const std::vector<std::string> expected = {"1 Main other.nsf 0", "1 Orders  287454020"};
  EXPECT_EQ(Collected(), expected);
  // An outline without entries names nothing and is no failure.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  SetClass(NOTE_CLASS_FILTER, "m");
  EXPECT_TRUE(Collected().empty());
}

}  // namespace
