// IKRVRichTextField: what report writers hold of the rich-text item writer. It builds one
// rich-text item of an open note record by record (paragraphs, text runs, hotspots, links,
// sections) and writes it in pieces of one name; the caller saves the note.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/ods.h"
#include "rivov/types.h"

class CKRVCDRecord;
class CKRVGrowBuffer;
class CKRVItemComposite;

// Flags of the append operations; 0 or any combination.
enum : uint32_t {
  RICH_TEXT_DEFAULT_FONT = 0x01,     // text in face 1 plain 8 points instead of the given font
  RICH_TEXT_CONVERT_LINE_ENDS = 0x02,  // CR dropped, LF made a line break (a NUL)
  RICH_TEXT_ADD_NUMBER = 0x04,       // a numbered anchor before a text run; the link number in a link
  RICH_TEXT_HOTSPOT_FLAGS_9 = 0x08,  // link hotspots with flags 9 instead of 5
  RICH_TEXT_CLEAN_DEFINITION = 0x10, // a paragraph definition keeps only its known flag bits
  RICH_TEXT_KEEP_TOGETHER = 0x20,    // no item written and no paragraph started before the record
};

// AppendText's length meaning "up to the text's NUL".
constexpr uint32_t RICH_TEXT_UP_TO_NUL = 0xFFFF;

// Every operation answers 0, a platform status or a framework message id; an operation that
// appends several records either appends all of them or, on failure, none.
class IKRVRichTextField {
 public:
  virtual ~IKRVRichTextField() = default;

  // Records given by the caller: a composite item's records; one record of any structure
  // type, with or without a payload (the caller fills the header inside `fixed`; a
  // paragraph definition appended with RICH_TEXT_CLEAN_DEFINITION is cleaned in place);
  // a text record whose header's length is filled in; a string's text with line ends
  // converted.
  virtual KRVSTATUS AppendComposite(CKRVItemComposite* composite) = 0;
  virtual KRVSTATUS AppendRecordWithPayload(uint16_t type, const void* fixed, const void* payload,
                                            uint32_t payloadLength, uint32_t flags) = 0;
  virtual KRVSTATUS AppendRecord(uint16_t type, void* fixed, uint32_t flags) = 0;
  virtual KRVSTATUS AppendText(ODS_TEXT_RECORD* header, const char* text, uint32_t length, bool convertLineEnds,
                               uint32_t flags) = 0;
  virtual KRVSTATUS AppendString(ODS_TEXT_RECORD* header, const CKRVString& text, uint32_t flags) = 0;

  // Brackets and hotspots.
  virtual KRVSTATUS AppendBegin(uint16_t signature) = 0;
  virtual KRVSTATUS AppendEnd(uint16_t signature) = 0;
  virtual KRVSTATUS BeginHotspot(uint16_t type, uint32_t hotspotFlags) = 0;
  virtual KRVSTATUS EndHotspot() = 0;

  // A copy of an existing record object; pop-up text; a text run, numbered on request.
  virtual KRVSTATUS AppendCDRecord(CKRVCDRecord* record, uint32_t flags) = 0;
  virtual KRVSTATUS AppendPopup(const CKRVString& anchor, const CKRVString& popup) = 0;
  virtual KRVSTATUS AppendTextRun(const CKRVString& text, uint32_t fontId, uint32_t flags) = 0;

  // Links: to a database, to a note (by universal id or open note), inside a hotspot with
  // anchor text, bracketed, around a composite's records or after a button record.
  virtual KRVSTATUS AppendDocLink(const DBID& replicaId, uint32_t flags) = 0;
  virtual KRVSTATUS AppendNoteLink(DBHANDLE db, const UNID& note, uint32_t flags) = 0;
  virtual KRVSTATUS AppendNoteLinkFromNote(DBHANDLE db, NOTEHANDLE note, uint32_t flags) = 0;
  virtual KRVSTATUS AppendNoteLinkHotspot(DBHANDLE db, NOTEHANDLE note, const CKRVString& anchor, uint32_t fontId,
                                          uint32_t flags) = 0;
  virtual KRVSTATUS AppendHotspotText(DBHANDLE db, const UNID& note, const CKRVString& anchor, uint32_t fontId,
                                      uint32_t flags) = 0;
  virtual KRVSTATUS AppendBracketedNoteLink(DBHANDLE db, const UNID& note) = 0;
  virtual KRVSTATUS AppendLinkedComposite(DBHANDLE db, const UNID& note, CKRVItemComposite* composite,
                                          uint32_t flags) = 0;
  virtual KRVSTATUS AppendLinkedRecord(DBHANDLE db, const UNID& note, const void* buttonHeader, const void* payload,
                                       uint32_t flags) = 0;

  // Writing into the note: the pending records as the last piece of the item; the links
  // written so far as a $Links item.
  virtual KRVSTATUS AppendToNote(uint16_t itemFlags) = 0;
  virtual KRVSTATUS AppendLinksItem() = 0;

  // Paragraph styles and sections.
  virtual KRVSTATUS SetParagraphDefinition(ODS_PARAGRAPH_DEFINITION_RECORD* definition, uint32_t flags) = 0;
  virtual KRVSTATUS SetParagraphReference(const ODS_PARAGRAPH_REFERENCE_RECORD& reference, uint32_t unused) = 0;
  virtual KRVSTATUS BeginSection(const CKRVString& title, bool newParagraph) = 0;
  virtual KRVSTATUS EndSection() = 0;
  virtual KRVSTATUS NewParagraphWithReference(const ODS_PARAGRAPH_REFERENCE_RECORD& reference) = 0;
  virtual KRVSTATUS NewParagraphWithStyle(const ODS_PARAGRAPH_DEFINITION_RECORD& definition,
                                          const ODS_PARAGRAPH_REFERENCE_RECORD& reference) = 0;
  virtual KRVSTATUS NewParagraph(bool keepStyle) = 0;
  virtual KRVSTATUS AppendEmptyText() = 0;
  virtual KRVSTATUS AppendZeroLengthText() = 0;

  // State: emptying a buffer, whether records were appended, starting the next item of
  // another name on the same note, the note, and a check that the pending records parse.
  virtual void ClearBuffer(CKRVGrowBuffer* buffer) = 0;
  virtual bool IsEmpty() const = 0;
  virtual void Reset(const char* itemName) = 0;
  virtual NOTEHANDLE GetNote() const = 0;
  virtual KRVSTATUS CheckRecords() = 0;
};
