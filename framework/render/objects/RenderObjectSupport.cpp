// The shared steps of the render objects.
#include "render/objects/RenderObjectSupport.h"

#include <atomic>

#include "core/about/DesignSystemInfo.h"
#include "render/document/DocCore.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/FixedPart.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "userdraw.h"

namespace {

// Zero stands for no override, so a major release of 0 cannot be simulated.
std::atomic<uint16_t> g_releaseOverride{0};

// The resource record (stored offsets): flags, type, reference class and part lengths,
// then the server and file hints, a prefix by type, and the main part (the name).
constexpr uint16_t kResourceFlags = 4, kResourceType = 8, kResourceClass = 10, kResourceMainLength = 12,
                   kResourceServerHint = 14, kResourceFileHint = 16, kResourceFixedLength = 26;
constexpr uint32_t kResourceMainIsFormula = 0x1, kResourceLinkInline = 0x2;
constexpr uint16_t kResourceTypeLink = 2, kResourceTypeNamedElement = 3;
constexpr uint16_t kImageResourceClasses[] = {19, 8};

}  // namespace

// The name sits behind the fixed part, both hints and the prefix. With a server hint of 5 bytes,
// no file hint and a type 2 record without the inline bit, it starts at 26 + 5 + 0 + 2 = 33, and a
// length of 10 needs a record of at least 43 bytes. A name that is empty once cut at its first NUL
// also gives false.
bool ReadImageResourceName(const CKRVCDRecord& record, std::string* name) {
  name->clear();
  // Must come before the reads below, which all lie within these 26 bytes.
  if (record.GetLength() < kResourceFixedLength) return false;
  const uint8_t* data = record.GetData();
  const uint32_t flags = ReadLittleDword(data + kResourceFlags);
  const uint16_t type = ReadLittleWord(data + kResourceType), referenceClass = ReadLittleWord(data + kResourceClass);
  bool image = false;
  for (uint16_t imageClass : kImageResourceClasses) image |= referenceClass == imageClass;
  if (!image || (flags & kResourceMainIsFormula)) return false;
  const uint32_t prefix = type == kResourceTypeLink ? ((flags & kResourceLinkInline) ? 40 : 2)
                          : type == kResourceTypeNamedElement ? 8 : 0;
  const uint32_t start = kResourceFixedLength + ReadLittleWord(data + kResourceServerHint) +
                         ReadLittleWord(data + kResourceFileHint) + prefix;
  const uint16_t length = ReadLittleWord(data + kResourceMainLength);
  // The sum is 32-bit while its parts are 16-bit lengths and small constants, so it cannot wrap
  // past this check.
  if (start + length > record.GetLength()) return false;
  name->assign(reinterpret_cast<const char*>(data + start), NameLengthBeforeNul(data + start, length));
  return !name->empty();
}

int DocumentDpiX(const CKRVRO& object) {
  const CKRVRODocCore* document = const_cast<CKRVRO&>(object).FindDocument();
  return document ? document->GetDpiX() : 96;
}
int DocumentDpiY(const CKRVRO& object) {
  const CKRVRODocCore* document = const_cast<CKRVRO&>(object).FindDocument();
  return document ? document->GetDpiY() : 96;
}
// The division truncates: 100 twips at 96 dpi is 6.67 and gives 6.
int DocumentPixels(const CKRVRO& object, int64_t twips, bool vertical) {
  return TwipsToPixels(twips, vertical ? DocumentDpiY(object) : DocumentDpiX(object));
}

bool CursorAt(const KRVRecordCursor* cursor, int16_t kind) {
  return !cursor->AtEnd() && cursor->Record().GetKind() == kind;
}

KRVSTATUS WrapThroughEnd(CKRVRO* object, CKRVItemComposite* item, KRVRecordCursor* cursor,
                         std::initializer_list<int16_t> ends) {
  while (!cursor->AtEnd()) {
    // Taken before the wrapping call, because the loop relies on that call to move the cursor on.
    const int16_t kind = cursor->Record().GetKind();
    bool isEnd = false;
    for (int16_t end : ends) isEnd |= kind == end;
    const KRVSTATUS status = object->CreateCDRecordChild(item, cursor);
    // A failure stops the loop at any record; an end record stops it even with status 0.
    if (isEnd || status) return status;
  }
  return MSG_ENTRY_NOT_FOUND;
}

const CKRVCDRecord* FindRecord(const CKRVRO& object, int16_t kind) {
  // Each search starts at the first child, so repeated calls do not step on to later records of
  // the same kind.
  RenderChildList::const_iterator position = object.GetChildren().begin();
  const CKRVROCDRecord* wrapper = object.FindRecordChild(kind, &position);
  return wrapper ? wrapper->GetRecord() : nullptr;
}

// `end` must point into this record's own data. In a 40-byte record with `end` at offset 30, a
// count of 10 passes and 11 gives null.
const uint8_t* RecordBytesAfter(const CKRVCDRecord& record, const uint8_t* end, uint32_t count) {
  const uint8_t* data = record.GetData();
  if (!data || !end || end < data) return nullptr;
  const uint64_t offset = static_cast<uint64_t>(end - data);
  return offset + count <= record.GetLength() ? end : nullptr;
}

// `rect` is a copy, so a measuring format would not hand its result back to the caller.
void DrawPaletteText(CKRVRenderContext* context, const std::u16string& text, RECT rect, uint8_t colour,
                     uint32_t format) {
  HDC dc = context->GetDC();
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF previous = SetTextColor(dc, PaletteColor(colour));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
  // The context's DC is shared with later drawing, so the colour and background mode are put back.
  SetTextColor(dc, previous);
  SetBkMode(dc, mode);
}

// The override is looked at on every call, while the platform is asked once, on the first call
// without an override, and its answer kept.
bool IsPlatformReleaseAbove4() {
  if (uint16_t major = g_releaseOverride.load()) return major > 4;
  static const uint16_t platformMajor = [] {
    // Zeroed first, so a query that fills in nothing leaves major 0 and the answer false.
    PlatformVersionRecord version{};
    CDesignSystemInfo::Get().GetPlatformVersion(&version);  // the numbers stand even without the text
    return version.major;
  }();
  return platformMajor > 4;
}

void SetRenderPlatformRelease(uint16_t major) { g_releaseOverride.store(major); }
