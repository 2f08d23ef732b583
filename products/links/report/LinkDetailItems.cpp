// The detail items of result documents, one writer per detail kind.
#include "report/LinkDetailItems.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "report/LinkReportWriter.h"
#include "report/ResultCodeTexts.h"
#include "rivov/item.h"
#include "rivov/memory.h"

namespace {

// Puts what a check found onto a result document that the caller has already created.
// WriteResultDetail picks one writer by the result's detail kind and then stores the kind's word,
// and the link writer branches once more by link kind. Binary ids are copied out of their byte
// buffers and turned into text before they are stored. The rich-text field behind `links` may
// already have served the document's source link and is reused for a conflict, so the caller
// appends the links item after this code has run. Nothing here saves or closes the note.
constexpr size_t kHexTextSize = 40;

// The note-link value's parts: replica id, view id and note id.
constexpr size_t kLinkViewAt = NOTE_LINK_REPLICA_SIZE;

// Reads eight bytes as two 32-bit words and prints the second word first. Words 0x00000001 and
// 0x00000002 give "0000000200000001"; the zero padding keeps the text at 16 digits. The copy
// through memcpy means `replica` needs no alignment.
CKRVString ReplicaIdText(const uint8_t* replica) {
  uint32_t words[2];
  std::memcpy(words, replica, sizeof words);
  char text[kHexTextSize];
  std::snprintf(text, sizeof text, "%08X%08X", words[1], words[0]);
  return CKRVString(text);
}

// The bytes sit inside a larger buffer, so they are copied into a UNID instead of being read
// through a cast pointer, which could be misaligned.
CKRVString UnidText(const uint8_t* bytes) {
  UNID unid;
  std::memcpy(&unid, bytes, sizeof unid);
  CKRVString text;
  FormatUnid(text, unid);
  return text;
}

// An id of zero bytes stands for a part the link does not name. A length of zero also answers
// true.
bool IsAllZero(const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (bytes[i]) return false;
  return true;
}

// Leaves the item off the document when the text is empty, where WriteReportText would be called
// with the empty text.
void WriteIfSet(NOTEHANDLE note, const char* itemName, const CKRVString& text) {
  if (!text.IsEmpty()) WriteReportText(note, itemName, text);
}

// The note-link value a link names: its own, or its entry of the note's or form's table.
NoteLinkValue NoteLinkOf(const LinkRecord& link, const NoteCheckContext& context) {
  // Zeroed first, because an index missing from the table returns this value as it is.
  // WriteRivovLinkItems then stores sixteen zeros as the database id and type "1".
  NoteLinkValue value{};
  if (link.kind != LINK_KIND_INDEXED) {
    std::memcpy(value.data(), link.noteLink, NOTE_LINK_SIZE);
    return value;
  }
  // An index counts within its own table, so the same `linksIndex` can name different targets in
  // the form and in the note. `inForm` has to choose the table before the lookup.
  const NoteLinkTable& table = link.inForm ? context.formLinks : context.noteLinks;
  const auto entry = table.find(link.linksIndex);
  if (entry != table.end()) value = entry->second;
  return value;
}

// The link type follows from how far the value reaches: "1" with no view, "2" with a view but no
// note, "3" with both. When the view id is zero the note id is not looked at.
void WriteRivovLinkItems(NOTEHANDLE note, const LinkRecord& link, const NoteCheckContext& context) {
  ItemSetNumber(note, "frptLinkID", link.linksIndex);
  const NoteLinkValue value = NoteLinkOf(link, context);
  WriteReportText(note, "frptLinkDBID", ReplicaIdText(value.data()));
  const uint8_t* view = value.data() + kLinkViewAt;
  const uint8_t* noteId = value.data() + NOTE_LINK_NOTE_AT;
  if (IsAllZero(view, sizeof(UNID))) {
    WriteReportText(note, "frptLinkNoteLinkType", CKRVString("1"));
  } else {
    WriteReportText(note, "frptLinkViewID", UnidText(view));
    if (IsAllZero(noteId, sizeof(UNID))) {
      WriteReportText(note, "frptLinkNoteLinkType", CKRVString("2"));
    } else {
      WriteReportText(note, "frptLinkNoteID", UnidText(noteId));
      WriteReportText(note, "frptLinkNoteLinkType", CKRVString("3"));
    }
  }
  // An anchor writes the type again, as "4", so this block has to stay after the choice between
  // "1", "2" and "3". The ids written above remain on the document.
  if (!link.anchorText.IsEmpty()) {
    WriteReportText(note, "frptLinkAnchorText", link.anchorText);
    WriteReportText(note, "frptLinkNoteLinkType", CKRVString("4"));
  }
  WriteIfSet(note, "frptLinkServerHint", link.serverHint);
  WriteIfSet(note, "frptLinkFileHint", link.fileHint);
}

// Reads the ids straight from the link's own value, with no table lookup and no view id. For this
// kind `anchorText` carries the element's name, which is why it goes to a different item than in
// WriteRivovLinkItems.
void WriteNamedElementItems(NOTEHANDLE note, const LinkRecord& link) {
  WriteReportText(note, "frptLinkDBID", ReplicaIdText(link.noteLink));
  WriteReportText(note, "frptLinkNoteID", UnidText(link.noteLink + NOTE_LINK_NOTE_AT));
  WriteReportText(note, "frptLinkNoteLinkType", CKRVString("5"));
  WriteIfSet(note, "frptLinkElementName", link.anchorText);
  WriteIfSet(note, "frptLinkServerHint", link.serverHint);
  WriteIfSet(note, "frptLinkFileHint", link.fileHint);
}

void WriteRivovUrlItems(NOTEHANDLE note, const LinkRecord& link) {
  // Only the first target is reported, and front() needs a list that is not empty.
  if (link.urlTargets.empty()) return;
  const RivovUrlTarget& url = link.urlTargets.front();
  // The entries hold references into `link`, so no text is copied and the array must not outlive
  // this call.
  const struct {
    const char* item;
    const CKRVString& text;
  } parts[] = {
      {"frptLinkURL", url.url},           {"frptLinkURL_Server", url.server},
      {"frptLinkURL_Database", url.database}, {"frptLinkURL_View", url.view},
      {"frptLinkURL_Element", url.element},   {"frptLinkURL_Attachment", url.attachment},
      {"frptLinkURL_Command", url.command},   {"frptLinkURL_Args", url.arguments},
      {"frptLinkURL_Anchor", url.anchor},
  };
  // All nine items are written, also those whose text is empty, unlike the optional hints of the
  // other link kinds.
  for (const auto& part : parts) WriteReportText(note, part.item, part.text);
}

CKRVString FormulaTextOf(const LinkRecord& link) {
  CKRVString text;
  const DHANDLE handle = link.GetFormulaHandle();
  if (!handle) return text;
  DecompileFormula(OSLockObject(handle), link.formulaLength, &text);
  OSUnlockObject(handle);
  return text;
}

// The label, format and source items are written for every link kind; the switch adds only what is
// special to one kind. A kind without a case, such as an empty link, still gets those common
// items.
void WriteLinkDetails(NOTEHANDLE note, const LinkRecord& link, const NoteCheckContext& context) {
  CKRVString label;
  LoadMessageString(LinkKindLabel(link.kind), &label);
  WriteReportText(note, "frptLinkType", label);
  switch (link.kind) {
    case LINK_KIND_INDEXED:
    case LINK_KIND_DOCLINK:
      WriteRivovLinkItems(note, link, context);
      break;
    case LINK_KIND_NAMED_ELEMENT:
      WriteNamedElementItems(note, link);
      break;
    case LINK_KIND_URL:
    case LINK_KIND_SCRIPT_URL:
      // These kinds keep whole URL texts and store them as one list, while a Rivov URL is stored
      // in its separate parts under the same "frptLinkURL" name and its suffixed siblings.
      if (!link.urls.empty()) WriteTextListFromList(note, "frptLinkURL", link.urls);
      break;
    case LINK_KIND_RIVOV_URL:
      WriteRivovUrlItems(note, link);
      break;
    default:
      break;
  }
  // A formula takes precedence over `special`: a link with both is reported as "Formula".
  if (link.hasFormula) {
    WriteFormulaItem(note, "frptLinkFormula", FormulaTextOf(link));
    WriteReportText(note, "frptLinkFormat", CKRVString("Formula"));
  } else {
    WriteReportText(note, "frptLinkFormat", CKRVString(link.special ? "Special" : "Standard"));
  }
  WriteIfSet(note, "frptLinkNoteSourceField", link.sourceItem);
  WriteIfSet(note, "frptLinkNoteVMObject", link.navigatorObject);
  WriteIfSet(note, "frptLinkNearByText", link.nearbyText);
}

// The plain item names describe the conflict document and those ending in "Org" describe the main
// document it conflicts with.
void WriteConflictDetails(NOTEHANDLE note, const ConflictDetail& conflict, const NoteCheckContext& context,
                          std::unique_ptr<CKRVRichTextField>* links) {
  ItemSetTime(note, "frptSCLastUpdated", &conflict.conflictModified);
  WriteReportText(note, "frptSCLastUpdatedBy", conflict.conflictUpdatedBy);
  ItemSetTime(note, "frptSCLastUpdatedOrg", &conflict.mainModified);
  WriteReportText(note, "frptSCLastUpdatedByOrg", conflict.mainUpdatedBy);
  // Note ids are stored here as numbers, not as the hex text used for the source note: 0x8FA
  // becomes 2298.
  ItemSetNumber(note, "frptConflictID", conflict.conflictNoteId);
  ItemSetNumber(note, "frptOriginalID", conflict.mainNoteId);
  const CKRVString mainText = UnidText(conflict.mainUnid);
  // Outside data documents the main note is named by its id text alone, and `links` stays
  // untouched.
  if (context.noteClass != NOTE_CLASS_DOCUMENT) {
    WriteReportText(note, "frptSCUNID", mainText);
    return;
  }
  // WriteSourceLink normally has made the field already. Reusing it under a new item name lets one
  // links item, appended later by WriteResult, serve both hotspots. If the field has to be made
  // here and that fails, the items written so far remain.
  if (*links) {
    (*links)->Reset("frptSCLink");
  } else if (CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, note, "frptSCLink", links) != 0) {
    return;
  }
  UNID unid;
  std::memcpy(&unid, conflict.mainUnid, sizeof unid);
  (*links)->AppendHotspotText(context.database, unid, mainText, 0, 0);
  // An empty field is not appended, so a hotspot that produced nothing leaves no blank item.
  if (!(*links)->IsEmpty()) (*links)->AppendToNote(0);
}

// The field name goes to the same item that WriteLinkDetails uses for a link's source, so a reader
// finds the source in one place for both kinds.
void WriteLoadDetails(NOTEHANDLE note, const LoadFailureDetail& load) {
  WriteReportText(note, "frptLinkNoteSourceField", load.field);
  WriteReportText(note, "frptLinkFLPhase", load.phase);
  WriteReportText(note, "frptLinkFLRivovErr", load.errorText);
  WriteFormulaItem(note, "frptLinkFLFormula", load.formula);
}

// The lists are stored as they were gathered; the differences are not worked out here.
void WriteFieldDetails(NOTEHANDLE note, const FieldMismatchDetail& fields) {
  WriteReportText(note, "frptFieldDesignName", fields.formName);
  WriteTextListFromList(note, "frptFieldOnDesign", fields.designFields);
  WriteTextListFromList(note, "frptFieldOnDoc", fields.documentFields);
  WriteTextListFromList(note, "frptFieldDiff", fields.differences);
  WriteTextListFromList(note, "frptFieldCFDOnDoc", fields.storedDisplayFields);
}

// Stores the allowed values beside the offending ones, so the document explains the mismatch
// without the form at hand.
void WriteKeywordDetails(NOTEHANDLE note, const KeywordMismatchDetail& keyword) {
  WriteReportText(note, "frptKWFieldDesignName", keyword.formName);
  WriteReportText(note, "frptKWFieldName", keyword.fieldName);
  WriteTextListFromList(note, "frptKWFieldValues", keyword.allowedValues);
  WriteTextListFromList(note, "frptKWFieldValuesWrong", keyword.wrongValues);
}

}  // namespace

// The outcome of building the item is not passed on, so the caller carries on with its remaining
// items.
void WriteFormulaItem(NOTEHANDLE note, const char* itemName, const CKRVString& formula) {
  CreateCodeCompoundText(note, itemName, formula, CODE_FORMULA);
}

// Of all the writers only the conflict one uses `links`, which may be null on entry and set on
// return.
void WriteResultDetail(NOTEHANDLE note, const LinkCheckResult& result, const NoteCheckContext& context,
                       std::unique_ptr<CKRVRichTextField>* links) {
  switch (result.detailKind) {
    case DETAIL_KIND_LOAD:
      WriteLoadDetails(note, result.load);
      break;
    case DETAIL_KIND_FIELD:
      WriteFieldDetails(note, result.fields);
      break;
    case DETAIL_KIND_KEYWORD:
      WriteKeywordDetails(note, result.keyword);
      break;
    case DETAIL_KIND_LINK:
      WriteLinkDetails(note, result.link, context);
      break;
    case DETAIL_KIND_CONFLICT:
      WriteConflictDetails(note, result.conflict, context, links);
      break;
    default:
      break;
  }
  // The lookup answers null for a kind outside its table, and then no type is written. A kind that
  // has a word but no case above gets the type item alone.
  if (const char* word = DetailKindWord(result.detailKind)) WriteReportText(note, "frptDetailType", CKRVString(word));
}
