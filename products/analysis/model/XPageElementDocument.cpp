// The "CXPE00" document of one control element of an XPage or custom control: its name
// from the control-name table, its tag, attributes and printed XML, linked under the
// document of its enclosing element.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "core/hostui/NoteErrorReports.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "items/AnalysisItemNames.h"
#include "items/NameListItem.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "render/code/CodeRichText.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

constexpr int32_t kElementKind = 68;
constexpr char kElementForm[] = "CXPE00";
constexpr int32_t kElementIcon = 70;
// Documents are saved and reopened with the flags the analysis uses for its own documents.
constexpr uint16_t kSaveFlags = UPDATE_NAME_KEY_WARNING;
constexpr uint32_t kReopenFlags = 4;

// Control tags and the messages that name them, tested in order ignoring case.
struct ControlName {
  const char* tag;
  KRVSTATUS message;
};
constexpr ControlName kControlNames[] = {
    {"xp:button", 74608},          {"CDATA", 74638},
    {"xp:checkBox", 74609},        {"xp:comboBox", 74610},
    {"xp:convertDateTime", 74611}, {"xp:this.converter", 74612},
    {"xp:column", 74641},          {"xp:this.data", 74598},
    {"xp:dataTable", 74613},       {"xp:dateTimeHelper", 74614},
    {"xp:rireveDocument", 74607},  {"xp:rireveView", 74604},
    {"xp:message", 74615},         {"xp:messages", 74616},
    {"xp:eventHandler", 74637},    {"xp:this.facets", 74602},
    {"xp:fileDownload", 74617},    {"xp:fileUpload", 74618},
    {"xp:image", 74619},           {"xp:include", 74620},
    {"xp:inputRichText", 74621},   {"xp:inputText", 74622},
    {"xp:inputTextarea", 74623},   {"xp:link", 74624},
    {"xp:listBox", 74625},         {"xp:pager", 74603},
    {"xp:panel", 74626},           {"xp:radio", 74627},
    {"xp:repeat", 74628},          {"xp:section", 74629},
    {"xp:selectItem", 74630},      {"xp:tabbedPanel", 74631},
    {"xp:table", 74632},           {"xp:tabPanel", 74633},
    {"xp:td", 74634},              {"xp:text", 74635},
    {"xp:tr", 74636},              {"xp:view", 74600},
    {"xp:viewColumn", 74606},      {"xp:viewColumnHeader", 74605},
    {"xp:viewPanel", 74601},       {"xp:label", 74599},
};
// Any other tag with this prefix names a custom control.
constexpr char kCustomControlPrefix[] = "xc:";
constexpr KRVSTATUS kCustomControlMessage = 74640;
// The prefix of property tags, whose name is what follows it.
constexpr char kPropertyPrefix[] = "xp:this.";

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

CKRVString MessageName(KRVSTATUS message) {
  char text[256] = {};
  LoadMessageText(message, text, sizeof text);
  return CKRVString(text);
}

CKRVString ControlNameOf(const char* tag) {
  for (const ControlName& row : kControlNames)
    if (strcasecmp(tag, row.tag) == 0) return MessageName(row.message);
  if (StartsWith(tag, kCustomControlPrefix)) return MessageName(kCustomControlMessage);
  return CKRVString(tag);
}

// UTF-8 text of the XML in the platform's character set.
CKRVString FromUtf8(const char* text) {
  std::vector<uint8_t> lmbcs;
  TranslateText(text, static_cast<uint32_t>(std::strlen(text)), TRANSLATE_UTF8_TO_LMBCS, lmbcs);
  return CKRVString(reinterpret_cast<const char*>(lmbcs.data()), static_cast<uint32_t>(lmbcs.size()));
}

// The display name: the node name with the id, or with the custom control's own name (all
// UTF-8, as the node name is until it is written).
std::string DisplayName(const CKRVString& name, const char* tag, const tinyxml2::XMLElement& element) {
  const std::string text(name.GetText(), name.GetLength());
  const char* id = element.Attribute("id");
  if (id && *id) return text + ": " + id;
  if (StartsWith(tag, kCustomControlPrefix)) return text + ": " + (tag + std::strlen(kCustomControlPrefix));
  return text;
}

// Attribute names and values in document order; one empty entry each without attributes.
void WriteAttributes(NOTEHANDLE note, const tinyxml2::XMLElement& element) {
  std::vector<CKRVString> names, values;
  for (const tinyxml2::XMLAttribute* at = element.FirstAttribute(); at; at = at->Next()) {
    names.push_back(FromUtf8(at->Name()));
    values.push_back(FromUtf8(at->Value()));
  }
  WriteNameListItem(note, "fxpeAttribute", names);
  WriteNameListItem(note, "fxpeAttValue", values);
}

KRVSTATUS WriteElementXml(NOTEHANDLE note, const tinyxml2::XMLElement& element) {
  tinyxml2::XMLPrinter printer(nullptr, false);
  element.Accept(&printer);
  return CreateCodeCompoundText(note, "fxpeXml", FromUtf8(printer.CStr()), 0);
}

}  // namespace

CQORDXPageElement::CQORDXPageElement(AnalysisRunContext* context, const char* tag)
    : CQORDObject(context), m_name(ControlNameOf(tag)) {}

int32_t CQORDXPageElement::GetKind() const { return kElementKind; }

KRVSTATUS CQORDXPageElement::Analyze(NOTEHANDLE note, NOTEHANDLE) {
  ItemSetNumber(note, QORD_ITEM_TYPE, kElementKind);
  WriteTextListItem(note, QORD_ITEM_FORM, CKRVString(kElementForm));
  ItemSetNumber(note, QORD_ITEM_ICON, kElementIcon);
  if (!m_element) return 0;
  const char* tag = m_element->Name();
  if (StartsWith(tag, kPropertyPrefix)) m_name.AssignCString(tag + std::strlen(kPropertyPrefix));
  WriteTextListItem(note, QORD_ITEM_NAME, FromUtf8(DisplayName(m_name, tag, *m_element).c_str()));
  WriteTextListItem(note, QORD_ITEM_KEY, FromUtf8(m_name));
  const CKRVString tagText = FromUtf8(tag);
  WriteTextListItem(note, "fxpeType", tagText);
  WriteTextListItem(note, "ffirTitle", tagText);
  WriteAttributes(note, *m_element);
  return WriteElementXml(note, *m_element);
}

KRVSTATUS CQORDXPageElement::CreateDocument(const tinyxml2::XMLElement* element) {
  m_element = element;
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = CreateNodeDocument(this, &note);
  if (status != 0) return status;
  Analyze(note, NULLHANDLE);
  status = SaveNodeDocument(this, note, kSaveFlags, nullptr);
  if (status == 0) {
    ORIGINATORID oid{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
    UNID unid;
    std::memcpy(&unid, &oid, sizeof unid);
    CKRVString key;
    FormatUnid(key, unid);
    SetKey(key);
  }
  NoteClose(note);
  m_element = nullptr;
  return status;
}

KRVSTATUS CQORDXPageElement::WriteLinks() {
  const DBHANDLE db = GetContext()->analysisDb;
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = NoteOpenById(db, GetNoteId(), kReopenFlags, &note);
  if (status != 0) {
    ReportNoteOpenError(status, db);
    return status | STATUS_REPORTED_BIT;
  }
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  status = SaveNodeDocument(this, note, kSaveFlags, nullptr);
  NoteClose(note);
  return status;
}
