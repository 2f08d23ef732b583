// Writers the form family's analyzers call beside their own items: the auto-launch items of
// a form or page (model/AutoLaunch.cpp), and the frame analyzer the frameset walk hands each
// frame to (model/FrameDocument.cpp, in a slot of model/AnalyzerServices.cpp).
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "design/itemvalues/ItemComposite.h"
#include "rivov/types.h"

class CKRVFontList;
class CQORDFrame;
class FieldCrossReference;

// "ffrlType" and, for OLE objects, the "ffrlOLE" items from the first record of $AUTOLAUNCH;
// the earlier ones removed first. Always 0.
KRVSTATUS WriteAutoLaunchProperties(NOTEHANDLE analysisNote, NOTEHANDLE designNote);

// A row or column size of a frameset as stored after its fixed part: size type, then size.
struct FramesetSizeEntry {
  uint16_t type;
  uint16_t size;
};

// One frame of $FrameSet as the frameset walk hands it over: its number (from 0), the records
// with the position at the frame record, and the sizes that apply (null when none does).
struct FrameHandover {
  int32_t number;
  const CompositeRecordList* records;
  CompositeRecordList::const_iterator* position;
  const FramesetSizeEntry* column;
  const FramesetSizeEntry* row;
  const CKRVFontList* fonts;
  FieldCrossReference* xref;
};

// The frame analyzer: writes the frame's document below its frameset and may move the
// position over the records that belong to the frame. By default WriteFrameDocument (the
// "CFRE00" document; position on the next frame or frameset record, or the end);
// SetFrameAnalyzer puts another in its place (null: the default) and answers the one it
// replaced.
typedef KRVSTATUS (*FrameAnalyzer)(CQORDFrame* frame, const FrameHandover& handover);
KRVSTATUS WriteFrameDocument(CQORDFrame* frame, const FrameHandover& handover);
FrameAnalyzer SetFrameAnalyzer(FrameAnalyzer analyzer);
KRVSTATUS AnalyzeFrame(CQORDFrame* frame, const FrameHandover& handover);
