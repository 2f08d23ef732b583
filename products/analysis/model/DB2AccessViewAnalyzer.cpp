// The DB2 access view analyzer: the "CDAV00" document with the title, the items of the XML
// field descriptions in "$DAVFldDesc" and the options. A description that is not well-formed
// XML gives no field items.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/TitleAliases.h"
#include "items/NameListItem.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "rivov/text.h"
#include "writers/FileResourceProperties.h"

namespace {

constexpr ElementIdentity kAccessView = {66, "CDAV00", 54};

// Field description tags and the items their values go to; <NAME> values are collected.
struct FieldTag {
  const char* tag;
  const char* item;
};
constexpr FieldTag kFieldTags[] = {
    {"<FLDNAME>", "fdavClass"},     {"<NT>", "fdavType"},         {"<DB2T>", "fdavDB2Type"},
    {"<MULTI>", "fdavStorMultVal"}, {"<IX>", "fdavIndexField"},   {"<TRUNC>", "fdavATND"},
    {"<CL>", "fdavColLength"},      {"<DD>", "fdavMultValDel"},   {"<CF>", "fdavAllForms"},
    {"<CFNAME>", "fdavDefForm"},    {"<GMT>", "fdavGMT"},         {"<DEFAULT>", "fdavCompForm"},
    {"<NAME>", nullptr},
};

const FieldTag* FindFieldTag(const std::string& entry) {
  for (const FieldTag& row : kFieldTags)
    if (strcasecmp(entry.c_str(), row.tag) == 0) return &row;
  return nullptr;
}

std::string Translate(const std::string& text, uint16_t mode) {
  std::vector<uint8_t> out;
  TranslateText(text.data(), static_cast<uint32_t>(text.size()), mode, out);
  return std::string(out.begin(), out.end());
}

// Appends "<name>" and the text of every element whose first child is a text with a value.
class FieldDescriptionVisitor : public tinyxml2::XMLVisitor {
 public:
  explicit FieldDescriptionVisitor(std::vector<std::string>* entries) : m_entries(entries) {}
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override {
    const tinyxml2::XMLNode* first = element.FirstChild();
    if (first && first->ToText() && first->Value() && *first->Value()) {
      m_entries->push_back(std::string("<") + element.Name() + ">");
      m_entries->push_back(Translate(first->Value(), TRANSLATE_UTF8_TO_LMBCS));
    }
    return true;
  }

 private:
  std::vector<std::string>* m_entries;
};

// Tag and value entries of an XML field description; none when it does not parse.
std::vector<std::string> ReadXmlFieldDescription(const std::string& text) {
  std::vector<std::string> entries;
  const std::string wrapped = Translate("<outer>" + text + "</outer>", TRANSLATE_LMBCS_TO_UTF8);
  tinyxml2::XMLDocument document;
  if (document.Parse(wrapped.c_str(), wrapped.size()) != tinyxml2::XML_SUCCESS) return entries;
  FieldDescriptionVisitor visitor(&entries);
  document.Accept(&visitor);
  return entries;
}

// The field items (each replacing the earlier value) and "fdavForms", the <NAME> values
// joined with ",".
void WriteDB2FieldItems(NOTEHANDLE note, const std::vector<std::string>& entries) {
  std::string forms;
  for (size_t i = 0; i < entries.size(); ++i) {
    const FieldTag* tag = FindFieldTag(entries[i]);
    if (!tag || i + 1 >= entries.size()) continue;
    const std::string& value = entries[++i];
    if (tag->item) {
      WriteTextItem(note, tag->item, CKRVString(value.c_str(), static_cast<uint32_t>(value.size())));
    } else {
      forms += (forms.empty() ? "" : ",") + value;
    }
  }
  if (!forms.empty()) WriteTextItem(note, "fdavForms", CKRVString(forms.c_str(), static_cast<uint32_t>(forms.size())));
}

}  // namespace

int32_t CQORDDB2DAV::GetKind() const { return kAccessView.kind; }

KRVSTATUS CQORDDB2DAV::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kAccessView);
  CKRVString title;
  std::vector<CKRVString> aliases;
  ReadTitleAndAliases(designNote, &title, &aliases);
  WriteTextItem(note, "fdavTitle", title);
  WriteTextListFromList(note, "fdavAlias", aliases);
  CKRVString description;
  if (ReadTextItem(designNote, "$DAVFldDesc", description) == 0)
    WriteDB2FieldItems(note, ReadXmlFieldDescription(std::string(description.GetText(), description.GetLength())));
  WriteNameListItem(note, "fdavOptions", FileResourceOptions(designNote));
  return 0;
}
