// The applet writer: the items of an applet with parameters, files and the records after its
// hotspot, an applet without parameters, units, and lengths or counts that run past the data.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "LinkRecordBuilders.h"
#include "PartDocumentFixture.h"
#include "model/BodyParts.h"

namespace qord_test {
namespace {

typedef std::vector<std::string> Texts;

// An applet's description: type 1, flags, units, sizes, the four texts' lengths and the counts.
struct AppletSpec {
  uint32_t flags = 0;
  uint8_t widthUnits = 0;
  uint8_t heightUnits = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  Texts texts = {"", "", "", ""};  // URL, code base, code name, object name
  std::vector<std::pair<std::string, std::string>> parameters;  // name, compiled value
  Texts files;
};
std::string Description(const AppletSpec& spec) {
  std::string object(52, '\0');
  PutWord(object, 2, 1);
  object.replace(4, 4, LongBytes(spec.flags));
  object[8] = static_cast<char>(spec.widthUnits);
  object[9] = static_cast<char>(spec.heightUnits);
  object.replace(10, 4, LongBytes(spec.width));
  object.replace(14, 4, LongBytes(spec.height));
  for (size_t i = 0; i < 4; ++i) PutWord(object, 24 + 2 * i, static_cast<uint16_t>(spec.texts[i].size()));
  PutWord(object, 32, static_cast<uint16_t>(spec.files.size()));
  PutWord(object, 34, static_cast<uint16_t>(spec.parameters.size()));
  return object;
}
// The data after the description: the texts, the parameters (6-byte headers), the files
// (8-byte headers).
std::string Data(const AppletSpec& spec) {
  std::string data;
  for (const std::string& text : spec.texts) data += text;
  for (const auto& [name, value] : spec.parameters)
    data += WordBytes(static_cast<uint16_t>(name.size())) + WordBytes(static_cast<uint16_t>(value.size())) +
            WordBytes(0) + name + value;
  for (const std::string& file : spec.files)
    data += WordBytes(static_cast<uint16_t>(file.size())) + WordBytes(1) + LongBytes(0) + file;
  return data;
}
// Records after the applet's hotspot record: an alternate text and an HTML formula (flags),
// padded so that the next record starts at an even offset.
std::string Even(std::string record) {
  if (record.size() % 2) record += '\0';
  return record;
}
std::string AltText(const std::string& text) {
  return Even(WordRecord(0xFFCA, RecordBody().Word(static_cast<uint16_t>(text.size())).Zeros(6).Text(text).AsText()));
}
std::string HtmlFormula(uint16_t flags, const std::string& formula) {
  return Even(WordRecord(0xFFCE, RecordBody().Word(flags).Zeros(6).Text(formula).AsText()));
}
// A version-4 hotspot record of an active object, with its data.
std::string HotspotBegin(const std::string& data = "") {
  const auto length = static_cast<uint16_t>(data.size());
  return Even(WordRecord(0xFFAD, RecordBody().Word(15).Dword(0).Word(length).Text(data).AsText()));
}
std::string HotspotEnd() { return ByteRecord(0xAE, ""); }

class AppletDocuments : public PartDocuments {
 protected:
  // The document of the applet numbered 2 whose hotspot record comes first in `records`;
  // the walk's cursor is left where it was.
  NOTEID Write(const std::string& object, const std::string& data, const std::string& records = "",
               const CKRVCDRecord* resource = nullptr, const UNID* hideFormula = nullptr,
               ORIGINATORID* originator = nullptr) {
    const std::string value = WordBytes(TYPE_COMPOSITE) + HotspotBegin() + records;
    KRVSTATUS status = 0;
    CKRVItemComposite body(value.data(), static_cast<uint32_t>(value.size()), &status);
    EXPECT_EQ(status, 0u);
    // Exact buffers, so that a read past the description or the data is a read past them.
    const std::vector<uint8_t> objectBytes(object.begin(), object.end());
    const std::vector<uint8_t> dataBytes(data.begin(), data.end());
    auto at = body.GetRecords().begin();
    BodyPartContext context;
    context.hideFormula = hideFormula;
    applet_ = NewPart<CQORDEmbeddedApplet>("Embedded Elements");
    EXPECT_EQ(AnalyzeEmbeddedApplet(applet_, 2, objectBytes, dataBytes, BodyPosition{&body, &at}, context, originator,
                                    resource),
              0u);
    EXPECT_EQ(at, body.GetRecords().begin());
    return applet_->GetNoteId();
  }
  NOTEID Write(const AppletSpec& spec, const std::string& records = "") {
    return Write(Description(spec), Data(spec), records);
  }
  Texts ListOr(NOTEID id, const char* name) const { return Has(id, name) ? List(id, name) : Texts{"<absent>"}; }

  CQORDEmbeddedApplet* applet_ = nullptr;
};

TEST_F(AppletDocuments, ItemsOfAnAppletWithItsRecords) {
  AppletSpec spec;
  spec.flags = 0x02 | 0x10;
  spec.widthUnits = 3;
  spec.width = 2880;
  spec.height = 1440;
  spec.texts = {"http://passed.over", "classes", "Clock.class", "clock"};
  spec.parameters = {{"colour", CompiledFormula("Colour")}, {"size=", CompiledFormula("12")}, {"plain", ""}};
  spec.files = {"Clock.class", "lib.jar"};
  const std::string records = AltText("First") + HtmlFormula(1, CompiledFormula("\"<b>\"")) + AltText("Second") +
                              HtmlFormula(2, CompiledFormula("Fallback")) + Even(IdNameRecord("clockId")) +
                              HotspotEnd() + AltText("After the end");
  const auto resource = Record(ResourceRecord(0, 1, 0, "http://host/app"));
  const UNID hide{{1, 2}, {3, 4}};
  ORIGINATORID originator{};
  const NOTEID id = Write(Description(spec), Data(spec), records, resource.get(), &hide, &originator);

  EXPECT_EQ(Text(id, "Form"), "CEMA00");
  EXPECT_EQ(Number(id, "$QORDType"), 33);
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 114);
  EXPECT_EQ(Number(id, "fspvSort_WB"), 2);
  EXPECT_EQ(Text(id, "fspvName_WB"), "3. Applet");
  EXPECT_EQ(Text(id, "$QORDKey"), "");
  EXPECT_EQ(RefTarget(id), UnidText(applet_->GetParent()->GetNoteId()));
  EXPECT_EQ(UnidText(id), UnidOf(originator));

  EXPECT_EQ(List(id, "femaOptions"), (Texts{"CORBA", "IncludeCORBA"}));
  EXPECT_EQ(Text(id, "fplaWidthOptions"), "Percent");
  EXPECT_EQ(Text(id, "fplaHeightOptions"), "Pixels");
  EXPECT_EQ(Number(id, "fplaWidth_1"), 2);
  EXPECT_EQ(Number(id, "fplaHeight_1"), 1);
  EXPECT_EQ(Text(id, "femaCodeBase"), "classes");
  EXPECT_EQ(Text(id, "femaBaseClass"), "Clock.class");
  EXPECT_EQ(Code(id, "femaParams"), "colour=Colour\nsize=12\nplain");
  EXPECT_EQ(List(id, "femaFiles"), (Texts{"Clock.class", "lib.jar"}));
  EXPECT_EQ(Text(id, "femaAlt"), "First\nSecond");
  EXPECT_EQ(Code(id, "femaHTML"), "\"<b>\"");
  EXPECT_EQ(Code(id, "femaALTHTML"), "Fallback");
  EXPECT_EQ(List(id, "femaOptions_2"), (Texts{"params", "params", "params", "HTML", "ALTHTML"}));
  EXPECT_EQ(Text(id, "fhtmID"), "clockId");
  EXPECT_EQ(List(id, "fspvFieldXRef"), (Texts{"Colour", "Fallback"}));
  EXPECT_EQ(Code(id, "femaRsrcValue"), "http://host/app");
  EXPECT_FALSE(Has(id, "femaRsrcType"));
  EXPECT_FALSE(Has(id, "femaRsrcClass"));
  EXPECT_TRUE(Has(id, "fhwpFormula"));
}

// An applet without parameters, files, texts or records: no "femaParams", "femaFiles",
// code base or class, and option lists of one empty entry; units by table.
TEST_F(AppletDocuments, BareAppletsAndUnits) {
  struct Case {
    uint8_t widthUnits, heightUnits;
    const char* width;
    const char* height;
  };
  const Case cases[] = {{3, 0, "Percent", "Pixels"}, {0, 3, "Pixels", "Percent"}, {0, 0, "Pixels", "Pixels"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width + std::string("/") + c.height);
    AppletSpec spec;
    spec.widthUnits = c.widthUnits;
    spec.heightUnits = c.heightUnits;
    const NOTEID id = Write(spec);
    EXPECT_EQ(Text(id, "fplaWidthOptions"), c.width);
    EXPECT_EQ(Text(id, "fplaHeightOptions"), c.height);
    for (const char* absent : {"femaParams", "femaFiles", "femaCodeBase", "femaBaseClass", "femaAlt", "femaHTML",
                               "femaALTHTML", "femaRsrcValue", "fspvFieldXRef"})
      EXPECT_FALSE(Has(id, absent)) << absent;
    EXPECT_EQ(List(id, "femaOptions"), Texts{""});
    EXPECT_EQ(List(id, "femaOptions_2"), Texts{""});
  }
}

// Parts whose lengths or counts run past the data: what came before is written, nothing from
// the damaged part on; a short description writes the fixed items of an empty applet.
TEST_F(AppletDocuments, PartsRunningPastTheData) {
  AppletSpec spec;
  spec.texts = {"u", "base", "Main.class", ""};
  spec.parameters = {{"a", CompiledFormula("1")}, {"b", ""}};
  spec.files = {"one.jar", "two.jar"};
  struct Case {
    const char* name;
    size_t lengthOffset;  // a length or count set to 400 in the description
    bool withFiles;       // else the data ends after the parameters
    Texts params;         // the lines of femaParams ({} absent)
    Texts files;
    const char* codeBase;
  };
  const Case cases[] = {
      {"URL", 24, true, {}, {}, "<absent>"},
      {"code name", 28, true, {}, {}, "base"},
      {"parameter count", 34, false, {"a=1", "b"}, {}, "base"},
      {"file count", 32, true, {"a=1", "b"}, {"one.jar", "two.jar"}, "base"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppletSpec stored = spec;
    if (!c.withFiles) stored.files.clear();
    std::string object = Description(stored);
    PutWord(object, c.lengthOffset, 400);
    const NOTEID id = Write(object, Data(stored));
    std::string params;
    for (const std::string& line : c.params) params += (params.empty() ? "" : "\n") + line;
    EXPECT_EQ(Has(id, "femaParams") ? Code(id, "femaParams") : "", params);
    EXPECT_EQ(ListOr(id, "femaFiles"), c.files.empty() ? Texts{"<absent>"} : c.files);
    EXPECT_EQ(Has(id, "femaCodeBase") ? Text(id, "femaCodeBase") : "<absent>", c.codeBase);
  }
  // The last file name cut short.
  std::string data = Data(spec);
  const NOTEID cut = Write(Description(spec), data.substr(0, data.size() - 3));
  EXPECT_EQ(Code(cut, "femaParams"), "a=1\nb");
  EXPECT_EQ(List(cut, "femaFiles"), Texts{"one.jar"});
  // Every cut of the description and of the data reads nothing past its buffer.
  ForEveryCut(Description(spec), [&](std::span<const uint8_t> part) {
    const NOTEID id = Write(std::string(part.begin(), part.end()), Data(spec));
    EXPECT_EQ(Text(id, "fplaWidthOptions"), "Pixels");
    EXPECT_FALSE(Has(id, "femaParams"));
  });
  ForEveryCut(data, [&](std::span<const uint8_t> part) {
    Write(Description(spec), std::string(part.begin(), part.end()));
  });
  // Records after the hotspot cut short: an alternate text and an HTML formula without
  // their fixed parts.
  const NOTEID shortRecords = Write(spec, WordRecord(0xFFCA, "ab") + WordRecord(0xFFCE, "") + HotspotEnd());
  EXPECT_FALSE(Has(shortRecords, "femaAlt"));
  EXPECT_FALSE(Has(shortRecords, "femaHTML"));
}

// Through the body walk: an applet's hotspot makes one node below "Embedded Elements" with
// its document; a plug-in's makes none.
TEST_F(AppletDocuments, TheBodyWalkWritesTheApplet) {
  AppletSpec applet;
  applet.texts = {"", "classes", "Clock.class", ""};
  std::string plugin = Description(applet);
  PutWord(plugin, 2, 2);
  const std::string body = HotspotBegin(plugin) + HotspotEnd() + HotspotBegin(Description(applet) + Data(applet)) +
                           AltText("Clock") + HotspotEnd();
  NOTEHANDLE design = NULLHANDLE, analysis = NULLHANDLE;
  ASSERT_EQ(NoteCreate(sourceDb_, &design), NOERROR);
  ASSERT_EQ(NoteCreate(analysisDb_, &analysis), NOERROR);
  ASSERT_EQ(ItemAppend(design, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
            NOERROR);
  EXPECT_EQ(element_->AnalyzeBody(analysis, design, nullptr), 0u);
  NoteClose(analysis);
  NoteClose(design);
  CQORDNode* heading = nullptr;
  ASSERT_EQ(element_->FindChildByName("Embedded Elements", &heading), 0u);
  ASSERT_EQ(heading->GetChildCount(), 1u);
  const NOTEID id = heading->GetChildren().front()->GetNoteId();
  EXPECT_EQ(Text(id, "fspvName_WB"), "1. Applet");
  EXPECT_EQ(Text(id, "femaBaseClass"), "Clock.class");
  EXPECT_EQ(Text(id, "femaAlt"), "Clock");
}

}  // namespace
}  // namespace qord_test
