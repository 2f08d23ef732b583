// Report documents: creating a category heading, the response link, saving.
#include "compare/report/ReportDocument.h"

#include <cstring>

#include "core/hostui/NoteErrorReports.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "rivov/item.h"
#include "rivov/note.h"

CKRVString TextBefore(const CKRVString& text, char separator) {
  const char* end = std::strchr(text.GetText(), separator);
  // With '\n' as separator, "Sales\nEast" gives the five characters "Sales". A separator in first
  // place gives an empty text.
  return end ? CKRVString(text.GetText(), static_cast<size_t>(end - text.GetText())) : text;
}

KRVSTATUS CDIFFReportDocument::CreateCategoryDocument(const CKRVString& text, int32_t differenceType) {
  NOTEHANDLE note = NULLHANDLE;
  if (const STATUS status = NoteCreate(m_database, &note)) {
    ReportNoteOpenError(status, m_database);
    return status | STATUS_REPORTED_BIT;
  }
  m_note = note;
  ORIGINATORID originator{};
  NoteHeaderGet(m_note, NOTE_FIELD_OID, &originator);
  // Only the leading bytes of the originator id are copied, so it has to begin with the universal
  // id.
  std::memcpy(&m_documentId, &originator, sizeof m_documentId);
  WriteTextItemLines(m_note, REPORT_ITEM_ELEMENT_TYPE, CKRVString(REPORT_TYPE_CATEGORY));
  if (differenceType != REPORT_NO_DIFFERENCE_TYPE)
    ItemSetNumber(m_note, REPORT_ITEM_DIFFERENCE_TYPE, differenceType);
  WriteTextItemLines(m_note, REPORT_ITEM_DESCRIPTION, TextBefore(text, '\n'));
  WriteTextItemLines(m_note, REPORT_ITEM_FORM, CKRVString(REPORT_FORM_CATEGORY));
  m_documentOpen = true;
  return 0;
}

// The value of a note-reference list: its 16-bit count, then the universal ids.
KRVSTATUS SetParentReference(NOTEHANDLE note, const UNID& parent) {
  // One delete removes one item, so the loop runs until a delete fails. Otherwise a second item of
  // that name would survive beside the new one.
  while (ItemDelete(note, REPORT_ITEM_PARENT, ItemNameLength(REPORT_ITEM_PARENT)) == NOERROR) {
  }
  // The bytes 1, 0 are the count of one, low byte first. The parent's id follows from offset 2.
  uint8_t value[sizeof(uint16_t) + sizeof(UNID)] = {1, 0};
  std::memcpy(value + sizeof(uint16_t), &parent, sizeof parent);
  return ItemAppend(note, ITEM_SUMMARY, REPORT_ITEM_PARENT, ItemNameLength(REPORT_ITEM_PARENT), TYPE_NOTEREF_LIST,
                    value, sizeof value);
}

void CDIFFReportDocument::LinkToParent(const UNID& parent) { SetParentReference(m_note, parent); }

// m_documentId is left as it is, so the closed document can still be recorded as the parent of
// later ones, as ReportRun::WriteCategory does.
void CDIFFReportDocument::SaveAndClose() {
  NoteSave(m_note, 0);
  NoteClose(m_note);
  m_note = NULLHANDLE;
  m_documentOpen = false;
}
