// Steps the render objects of pictures, controls, tables and shapes share: twips to pixels,
// wrapping records up to an end, reading a wrapped record's fixed part or bytes, drawing a
// text in a palette colour, and whether the platform is of a release above 4.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "render/tree/RenderObject.h"
#include "render/tree/RecordWrapper.h"
#include "windef.h"

class CKRVRenderContext;

// Twips to pixels at `dpi` (truncating), as every stored size is converted.
inline int TwipsToPixels(int64_t twips, int dpi) { return static_cast<int>(twips * dpi / 1440); }
// The same with the resolution of the object's document (96 dpi without one), vertical
// values with its vertical resolution.
int DocumentPixels(const CKRVRO& object, int64_t twips, bool vertical);
int DocumentDpiX(const CKRVRO& object);
int DocumentDpiY(const CKRVRO& object);

// Record kinds the objects of this folder end their records at.
enum : int16_t {
  RO_RECORD_PARAGRAPH = 129,
  RO_RECORD_OBJECT_END = 127,
  RO_RECORD_HOTSPOT_END = 170,
  RO_RECORD_HOTSPOT_END_V5 = 174,
  RO_RECORD_END = 222,
  RO_RECORD_BEGIN = 221,
  RO_RECORD_COLOR = 210,
  RO_RECORD_CELL_COLOR = 211,
  RO_RECORD_FRAME = -4,
  RO_RECORD_PRE_TABLE = -5,
};

// Wraps records while the cursor's record is not of one of `ends`, then wraps that one too.
// 0, or the wrapper's answer (the end of records when the item ends first).
KRVSTATUS WrapThroughEnd(CKRVRO* object, CKRVItemComposite* item, KRVRecordCursor* cursor,
                         std::initializer_list<int16_t> ends);
// True when the cursor stands on a record of `kind`.
bool CursorAt(const KRVRecordCursor* cursor, int16_t kind);

// The first wrapped record of `kind` (null without one).
const CKRVCDRecord* FindRecord(const CKRVRO& object, int16_t kind);
// The fixed part of the first wrapped record of `kind` in memory form: 0 or the status of
// CKRVRO::ReadRecordChild.
template <class T>
KRVSTATUS ReadRecord(const CKRVRO& object, int16_t kind, uint16_t type, T* fixed, const uint8_t** end = nullptr) {
  *fixed = T{};
  return object.ReadRecordChild(kind, type, fixed, sizeof(T), end);
}
// Bytes of a wrapped record's variable part: those of `count` behind `end` (the fixed
// part's end) when the record holds them, else null.
const uint8_t* RecordBytesAfter(const CKRVCDRecord& record, const uint8_t* end, uint32_t count);

// The name of the shared image resource a resource record (kinds -10, -136) refers to
// (reference classes 19 and 8, not a formula); false for any other record or when its
// lengths run past it.
bool ReadImageResourceName(const CKRVCDRecord& record, std::string* name);

// Text in a palette colour and a DrawTextW format on a transparent background.
void DrawPaletteText(CKRVRenderContext* context, const std::u16string& text, RECT rect, uint8_t colour,
                     uint32_t format);

// DrawTextW formats the objects use.
enum : uint32_t {
  TEXT_CENTRED_LINE = 0x825,   // centred both ways, one line, no prefix
  TEXT_LEFT_LINE = 0x824,      // left, vertically centred, one line, no prefix
  TEXT_BOTTOM_LINE = 0x829,    // centred, at the bottom, one line, no prefix
  TEXT_WRAPPED_LEFT = 0x810,   // top-left, word break, no prefix
  TEXT_WRAPPED_CENTRED = 0x811,
  TEXT_WRAPPED_RIGHT = 0x812,
  TEXT_MEASURE_WRAPPED = 0xC10,  // calculate the rectangle, word break, no prefix
  TEXT_MIDDLE_LINE_BITS = 0x24,
};

// Platform release above 4: the major release CDesignSystemInfo reports is 5 or more.
bool IsPlatformReleaseAbove4();
// Draws as if the platform were of major release `major`; 0 returns to the platform's own.
void SetRenderPlatformRelease(uint16_t major);
