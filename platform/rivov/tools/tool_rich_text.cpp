// Rich text to text: each record the reader can see adds its part, the others nothing.
#include "tool_rich_text.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "rivov/rivov.h"
#include "tool_text.h"

namespace rivov_tool {
namespace {

// Offsets in the records read: a text record's font id, a link's index, a hotspot's type
// and data length, a section bar's flags.
constexpr uint32_t kTextFixed = 8;
constexpr uint32_t kHotspotType = 4;
constexpr uint32_t kHotspotDataLength = 10;
constexpr uint32_t kBarFlags = 4;
// A section bar whose flags have kBarSpacer keeps two bytes before its title; with
// kBarFormula the title is a formula, computed when the section shows.
constexpr uint32_t kBarSpacer = 0x04000000;
constexpr uint32_t kBarSpacerBytes = 2;
constexpr uint32_t kBarFormula = 0x2000;

// Hotspot kinds and how their text is bracketed; other kinds show as "[hotspot: ...]".
struct HotspotMarks {
  uint16_t type;
  const char* begin;
  const char* end;
};
constexpr uint16_t kHotspotPopup = 1, kHotspotLink = 11, kHotspotSection = 13;
constexpr HotspotMarks kHotspotMarks[] = {
    {kHotspotPopup, "[", "]"},
    {kHotspotLink, "[link: ", "]"},
    {kHotspotSection, "", "[end of section]"},
};
constexpr HotspotMarks kOtherHotspot = {0, "[hotspot: ", "]"};

uint16_t U16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t U32(const uint8_t* at) { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }

// Bytes up to the first NUL.
std::string_view UpToNul(const uint8_t* bytes, uint32_t length) {
  const auto* text = reinterpret_cast<const char*>(bytes);
  return {text, strnlen(text, length)};
}

class TextWriter {
 public:
  STATUS Take(const uint8_t* record, uint16_t signature, uint32_t length) {
    switch (signature) {
      case RECSIG_PARAGRAPH:
        if (paragraphs_++ > 0) text_ += '\n';
        break;
      case RECSIG_TEXT:
        if (length >= kTextFixed) AddText(record + kTextFixed, length - kTextFixed);
        break;
      case RECSIG_LINK:
        AddLink(record, length);
        break;
      case RECSIG_HOTSPOT_BEGIN:
        BeginHotspot(record, length);
        break;
      case RECSIG_HOTSPOT_END:
        EndHotspot();
        break;
      case RECSIG_SECTION_BAR:
        AddSectionTitle(record, length);
        break;
    }
    return NOERROR;
  }

  std::string Finish(STATUS status) {
    while (!open_.empty()) EndHotspot();
    if (status) text_ += "[damaged: " + StatusText(status) + "]";
    return text_;
  }

 private:
  // A NUL in a text run breaks the line.
  void AddText(const uint8_t* bytes, uint32_t length) {
    for (uint32_t at = 0; at < length; ++at) text_ += bytes[at] ? static_cast<char>(bytes[at]) : '\n';
  }

  // A link outside a link hotspot names the title it keeps; inside one the hotspot's text
  // says where it goes.
  void AddLink(const uint8_t* record, uint32_t length) {
    const uint32_t fixed = OdsLength(ODS_LINK2);
    if (length < fixed || (!open_.empty() && open_.back()->type == kHotspotLink)) return;
    const std::string_view title = UpToNul(record + fixed, length - fixed);
    text_ += title.empty() ? std::string("[link]") : "[link: " + std::string(title) + "]";
  }

  void BeginHotspot(const uint8_t* record, uint32_t length) {
    const uint32_t fixed = OdsLength(ODS_HOTSPOT_BEGIN);
    if (length < fixed) return;
    const uint16_t type = U16(record + kHotspotType);
    const HotspotMarks* marks = &kOtherHotspot;
    for (const HotspotMarks& known : kHotspotMarks)
      if (known.type == type) marks = &known;
    open_.push_back(marks);
    text_ += marks->begin;
    const uint32_t data = U16(record + kHotspotDataLength);
    if (type == kHotspotPopup && data <= length - fixed)
      popups_.emplace_back(UpToNul(record + fixed, data));
  }

  void EndHotspot() {
    if (open_.empty()) return;
    if (open_.back()->type == kHotspotPopup && !popups_.empty()) {
      text_ += " (pop-up: " + popups_.back() + ")";
      popups_.pop_back();
    }
    text_ += open_.back()->end;
    open_.pop_back();
  }

  void AddSectionTitle(const uint8_t* record, uint32_t length) {
    const uint32_t fixed = OdsLength(ODS_SECTION_BAR);
    if (length < fixed) return;
    const uint32_t flags = U32(record + kBarFlags);
    const uint32_t skip = flags & kBarSpacer ? kBarSpacerBytes : 0;
    if (flags & kBarFormula || length - fixed < skip) {
      text_ += "[section]";
      return;
    }
    std::string_view title = UpToNul(record + fixed + skip, length - fixed - skip);
    while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
    text_ += "[section: " + std::string(title) + "]";
  }

  std::string text_;
  size_t paragraphs_ = 0;
  std::vector<const HotspotMarks*> open_;
  std::vector<std::string> popups_;
};

}  // namespace

std::string RichTextText(const uint8_t* value, uint32_t length) {
  TextWriter writer;
  DHANDLE block = NULLHANDLE;
  STATUS status = MemAlloc(MEM_SCRATCH, length, &block);
  if (status == NOERROR) {
    std::memcpy(MemLock(block), value, length);
    MemUnlock(block);
    status = ItemValueScan(
        block, 0, length,
        [](const uint8_t* record, uint16_t signature, uint32_t record_length, void* context) {
          return static_cast<TextWriter*>(context)->Take(record, signature, record_length);
        },
        &writer);
    MemFree(block);
  }
  return writer.Finish(status);
}

}  // namespace rivov_tool
