// BodyParts: what the walk of a form body hands the makers of its parts: where they read the
// body, the paragraph a part stands in, the body's text runs and the hide-when formula of a
// paragraph definition. Records are borrowed from the walk's composites for one walk.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"
#include "rivov/types.h"

class CQORDEmbeddedApplet;

// Where a maker reads the body: the body and the walk's cursor, on the record that started
// the part. A maker that reads ahead leaves the cursor on the last record it consumed (never
// on the list's end), so the walk goes on after it; one that reads nothing leaves it alone.
struct BodyPosition {
  CKRVItemComposite* body = nullptr;
  CompositeRecordList::iterator* at = nullptr;

  CompositeRecordList& Records() const { return body->GetRecords(); }
};

// The paragraph a part stands in: its definition record, and its hide-when formula's
// analysis document and text (null, empty: the paragraph is not hidden by formula).
struct BodyPartContext {
  const CKRVCDRecord* paragraph = nullptr;
  const UNID* hideFormula = nullptr;
  CKRVString hideText;
};

// One run of the body's text, as a text record's parts: the header word pair (kind and the
// length of the run's first text), the font id and the text, later texts of the run joined.
struct StaticTextRun {
  uint32_t header = 0;
  uint32_t fontId = 0;
  CKRVString text;
};
// The text of a form body in reading order, for the element's static-text collection; the
// pending flag says the next text starts a new run (a paragraph or another part came first).
struct BodyText {
  std::vector<StaticTextRun> runs;
  bool paragraphPending = false;
};
// The text of a text record: the bytes after its fixed part, as many as its stored length
// says but never past the record.
std::string_view TextRecordText(const CKRVCDRecord& record);
// The name of a field record (kind -118): the text after its formulas.
CKRVString FieldRecordName(const CKRVCDRecord& field);
// A new run when `paragraphPending` or there is none yet, else the text joins the last run.
void AddStaticTextRun(std::vector<StaticTextRun>* runs, bool paragraphPending, std::string_view text);

// The run as a text record (a text longer than a record holds is cut).
std::unique_ptr<CKRVCDRecord> MakeRunRecord(const StaticTextRun& run);

// The hide-when formula of one paragraph definition: its paragraph-hide record (kind -69),
// and once its part is made the formula's text and the id of its analysis document.
struct HideWhenEntry {
  const CKRVCDRecord* record = nullptr;
  CKRVString text;
  std::unique_ptr<UNID> document;
};

// The event records at the cursor (an event record, kind -154 or -7, and the event and
// blob-part records after it) copied, in order, into one value; the cursor is left on the
// last record copied. Null, the cursor unmoved, when it is not on an event record.
// `javaScript` (may be null) gets the texts of the blob parts (kind -36) joined.
std::unique_ptr<CKRVItemComposite> CopyEventRecords(const BodyPosition& position, CKRVString* javaScript);
// The JavaScript of a blob-part record (the bytes after its fixed part) joins `javaScript`.
void AppendBlobPartText(const CKRVCDRecord& record, CKRVString* javaScript);

// The placement items of an embedded element ("fplaWidthOptions", "fplaHeightOptions", the
// width and height, "fplaOptions") from its embedded-control record (kind -22), whole. 0.
KRVSTATUS WriteEmbeddedControlPlacement(std::span<const uint8_t> control, NOTEHANDLE note);

// The document of an embedded Java applet, whose node the walk made below "Embedded
// Elements": `sequence` the part's number, `activeObject` the active-object description at
// the start of the hotspot data and `data` what follows it; the records after the hotspot
// are read from `position` (left on the last one read). `originator` (may be null) gets the
// document's id; `resource` (may be null) is the pending resource record.
KRVSTATUS AnalyzeEmbeddedApplet(CQORDEmbeddedApplet* node, int32_t sequence, std::span<const uint8_t> activeObject,
                                std::span<const uint8_t> data, const BodyPosition& position,
                                const BodyPartContext& context, ORIGINATORID* originator,
                                const CKRVCDRecord* resource);
