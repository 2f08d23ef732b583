// The image record writers: the records of one picture copied out of a rich text, the
// records of an image resource inserted in their place, and the records of a shared field.
// Record lists are composites' lists; copies hold their own bytes.
#pragma once
#include <cstdint>
#include <memory>

#include "core/messages/MessageTable.h"
#include "design/itemvalues/ItemComposite.h"

class CQORDNode;
class FieldCrossReference;
struct AnalysisRunContext;

// Out flags of CopyGraphicRecords and InsertImageResourceRecords (OR-ed into the caller's).
enum : uint32_t {
  IMAGE_HAS_DATA = 0x1,          // the graphic is followed by its picture data
  IMAGE_HEADER_TYPE_1 = 0x2,
  IMAGE_HEADER_TYPE_2 = 0x4,
  IMAGE_FROM_RESOURCE = 0x8,     // the graphic refers to an image resource
  IMAGE_RESOURCE_FORMULA = 0x10, // ... named by a formula
};
// Options of InsertImageResourceRecords: which of the resource's records are rebuilt.
enum : uint32_t { IMAGE_INSERT_GRAPHIC = 0x1, IMAGE_INSERT_HEADER = 0x2 };

// Copies one picture's records from `source` into `target`, inserted before *at (moved on).
// *sourceAt at end() searches from the start for the first graphic (a grouped block passed
// on the way sets *insideBlock); otherwise the graphic is the record there. *sourceAt is left
// on the last record taken. `reference` (may be null) gets an image-resource reference met.
// MSG_ENTRY_NOT_FOUND when no record follows the graphic, else 0.
KRVSTATUS CopyGraphicRecords(CQORDNode* element, CompositeRecordList& source, CompositeRecordList::iterator* sourceAt,
                             CompositeRecordList& target, CompositeRecordList::iterator* at, uint32_t* flags,
                             uint16_t* width, uint16_t* height, const CKRVCDRecord** reference, bool* insideBlock);

// Inserts the records of the image resource `name` of the run's note set before *at (moved
// on): segments copied, the header (IMAGE_INSERT_HEADER) sized to the stacked images times
// `width` and `height` (measured from the picture when both are 0), the graphic
// (IMAGE_INSERT_GRAPHIC). The look-up or note-open status, MSG_UNSUPPORTED_DATATYPE for a
// picture that cannot be measured, else 0.
KRVSTATUS InsertImageResourceRecords(CQORDNode* element, const char* name, uint16_t height, uint16_t width,
                                     CompositeRecordList& target, CompositeRecordList::iterator* at,
                                     uint32_t* imagesHigh, uint32_t* imagesWide, bool readCounts, uint32_t* flags,
                                     uint32_t options);

// The $Body records of the shared field `name`, with the last field, extended field, second
// extended field and embedded control among them (outs for kinds not met stay unchanged).
struct BodyFieldRecords {
  const CKRVCDRecord* field = nullptr;
  const CKRVCDRecord* extendedField = nullptr;
  const CKRVCDRecord* secondExtendedField = nullptr;
  const CKRVCDRecord* embeddedControl = nullptr;
};
KRVSTATUS ReadBodyRecords(std::unique_ptr<CKRVItemComposite>* out, AnalysisRunContext* context, const char* name,
                          BodyFieldRecords* records);
