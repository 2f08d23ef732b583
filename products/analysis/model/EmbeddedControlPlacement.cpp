// The placement items of an embedded element, from its embedded-control record.
#include <vector>

#include "core/items/ItemText.h"
#include "model/BodyParts.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "writers/LayoutProperties.h"

namespace {

// The embedded-control record: its type, flags and size (the platform's layout).
enum : uint16_t { CONTROL_TYPE = 4, CONTROL_FLAGS = 6, CONTROL_WIDTH = 10, CONTROL_HEIGHT = 12, CONTROL_READ = 14 };
enum : uint32_t {
  FIT_WIDTH_TO_WINDOW = 0x1,
  NO_SCROLL_BARS = 0x8,
  CONTENT_ONLY = 0x10,
  FIT_HEIGHT_TO_WINDOW = 0x80,
  FIT_WIDTH_TO_CONTENT = 0x1000,
  FIT_HEIGHT_TO_CONTENT = 0x8000,
  PROPORTIONAL_BOTH = 0x20000,
  SCROLLERS = 0x40000,
};
// An embedded outline keeps its scroll bars where the others lose them.
constexpr uint16_t kOutlineControl = 27;

const char* FitOption(uint32_t flags, uint32_t toWindow, uint32_t toContent) {
  return flags & toWindow ? "ToWindow" : flags & toContent ? "ToContent" : "Fixed";
}

}  // namespace

KRVSTATUS WriteEmbeddedControlPlacement(std::span<const uint8_t> control, NOTEHANDLE note) {
  const RecordFixedPart part(control, 0, CONTROL_READ);
  if (!part.IsRead()) return 0;
  const uint32_t flags = part.Dword(CONTROL_FLAGS);
  WriteTextItem(note, "fplaWidthOptions", CKRVString(FitOption(flags, FIT_WIDTH_TO_WINDOW, FIT_WIDTH_TO_CONTENT)));
  WriteTextItem(note, "fplaHeightOptions", CKRVString(FitOption(flags, FIT_HEIGHT_TO_WINDOW, FIT_HEIGHT_TO_CONTENT)));
  WritePlacementProperties(note, part.Word(CONTROL_WIDTH), part.Word(CONTROL_HEIGHT));
  std::vector<CKRVString> options;
  if (!(flags & NO_SCROLL_BARS) || part.Word(CONTROL_TYPE) == kOutlineControl) options.emplace_back("Scrollbars");
  if (!(flags & NO_SCROLL_BARS) && (flags & SCROLLERS)) options.emplace_back("Scrollers");
  if (flags & CONTENT_ONLY) options.emplace_back("ContentOnly");
  if (flags & PROPORTIONAL_BOTH) options.emplace_back("PropBoth");
  if (!options.empty()) WriteTextListFromList(note, "fplaOptions", options);
  return 0;
}
