// The view analyzer (views and folders, "CVEW00") and its columns' node ("CCOL00" below the
// view's "Columns" heading).
#pragma once
#include <cstdint>

#include "model/ColumnProperties.h"
#include "model/QORDObject.h"

class CQORDViewColumn : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // Creates, fills and saves the column's document; `originator` (may be null) gets its id
  // and `key` the column's display key, which the node takes. 0, or a create or save
  // failure reported and returned with STATUS_REPORTED_BIT.
  KRVSTATUS WriteColumnDocument(int32_t column, const ViewColumnParts& parts, ORIGINATORID* originator,
                                CKRVString* key);
};

class CQORDView : public CQORDObject {
 public:
  using CQORDObject::CQORDObject;
  // The view's items, its columns and their preview, its calendar settings; always 0.
  KRVSTATUS Analyze(NOTEHANDLE analysisNote, NOTEHANDLE designNote) override;
  int32_t GetKind() const override;
  // The calendar items from $CalendarFormat, with the view's flags words; always 0.
  KRVSTATUS AnalyzeCalendarFormat(NOTEHANDLE analysisNote, NOTEHANDLE designNote, uint16_t flags, uint16_t flags2,
                                  const CKRVFontList& fonts);
};

// Removes every view-format and calendar item a view's analysis writes only under a
// condition; 0.
KRVSTATUS DeleteViewFormatItems(NOTEHANDLE analysisNote);
