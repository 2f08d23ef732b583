// Records of embedded elements and action extensions whose fixed parts (raw structures)
// hold the lengths of their texts and formulas: the embedded view, group schedule and the
// extra information naming an embedded element, each under a place of its own; the group
// schedule's extension, the calendar and editor controls, and an action's extension, which
// only label their parts.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// Structure types (raw, lengths from the framework's table) and where their stored part
// lengths stand. Stored records depend on these offsets.
enum : uint16_t {
  ODS_EMBEDDED_VIEW = 615,  // the restrict formula's length at 12
  EMBEDDED_VIEW_RESTRICT_LENGTH = 12,
  ODS_EMBEDDED_SCHEDULE = 674,  // target frame, start time, duration and people lengths from 8
  EMBEDDED_SCHEDULE_LENGTHS = 8,
  ODS_EMBEDDED_EXTRA_INFO = 934,  // the name's length at 4
  EXTRA_INFO_NAME_LENGTH = 4,
  ODS_EMBEDDED_SCHEDULE_EXT = 818,  // fifteen lengths from offset 4, title flags at 34
  SCHEDULE_EXT_LENGTHS = 4,
  SCHEDULE_EXT_TITLE_FLAGS = 34,
  ODS_EMBEDDED_CALENDAR = 849,  // the target frame's length at 8
  CALENDAR_TARGET_LENGTH = 8,
  ODS_EMBEDDED_EDIT = 816,  // the name's length at 8
  EDIT_NAME_LENGTH = 8,
  ODS_ACTION_EXT = 848,  // control, label, parent formula and action id lengths from 8
  ACTION_EXT_LENGTHS = 8,
};
// Title flags of the group schedule: the top, middle and bottom titles are formulas.
enum : uint16_t { SCHEDULE_TOP_TITLE_FORMULA = 0x1, SCHEDULE_MIDDLE_TITLE_FORMULA = 0x2,
                  SCHEDULE_BOTTOM_TITLE_FORMULA = 0x4 };

#define KRV_RAW_PART_RECORD(name)                                                                                \
  class name : public CKRVCDRecord {                                                                              \
   public:                                                                                                        \
    using CKRVCDRecord::CKRVCDRecord;                                                                             \
    KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback, \
                      void* userData) override;                                                                   \
  };

// Each enters its own transient place first; extra information too short for its name is
// copied unchanged (as a damaged record) before that.
KRV_RAW_PART_RECORD(CKRVCDEmbeddedView)
KRV_RAW_PART_RECORD(CKRVCDEmbeddedSchedule)
KRV_RAW_PART_RECORD(CKRVCDEmbeddedExtraInfo)
// Leaves transient entries other than its own "Embedded Group Schedule" entry first.
KRV_RAW_PART_RECORD(CKRVCDEmbeddedSchedExt)
KRV_RAW_PART_RECORD(CKRVCDEmbeddedCalender)
KRV_RAW_PART_RECORD(CKRVCDEmbeddedEdit)
KRV_RAW_PART_RECORD(CKRVCDActionExt)

#undef KRV_RAW_PART_RECORD
