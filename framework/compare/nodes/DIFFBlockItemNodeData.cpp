// Fixed-field items, each described by a table of fields read at their offsets.
#include "compare/nodes/DIFFBlockItemNodeData.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "compare/nodes/ItemMessages.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace {

// How a field is shown.
enum class Shown { Number, TimeDate, Enum, Flags, FontId, Color, ColorValue, RGB, DwordArray };

// A field: its offset, its size in bytes (a number's formatter follows it), how it is
// shown and its table.
struct BlockField {
  // Relative to the base given to Write, so one table can describe a block that starts anywhere in
  // the value.
  uint32_t offset;
  uint32_t size;
  Shown shown;
  KRVSTATUS label;
  // Read only for Shown::Enum, and `flags` only for Shown::Flags; a flags row therefore passes
  // nullptr here to reach the next member.
  const NodeEnumEntry* enums = nullptr;
  const NodeFlagEntry* flags = nullptr;
  // The message for an enum value its table does not list.
  KRVSTATUS fallback = MSG_UNRECOGNIZED_VALUE;
};

// Turns table rows into property lines on a node. It keeps a reference to the node and a bare
// pointer to the value, so both must outlive it.
class BlockWriter {
 public:
  BlockWriter(CDIFFNodeData& node, const uint8_t* bytes, uint32_t length) : m_node(node), m_bytes(bytes), m_length(length) {}

  // Writes the fields in order; false, after an error line, at the first that is not there.
  bool Write(std::span<const BlockField> fields, uint32_t base = 0) {
    // Lines written before a missing field stay in the output. With base 58, a field at offset 8
    // is read from byte 66.
    for (const BlockField& field : fields)
      if (!WriteOne(field, base)) return false;
    return true;
  }
  // Whether `size` bytes at `offset` are there; an error line when not.
  bool Has(uint32_t offset, uint32_t size) {
    // Comparing with the bytes left, rather than adding offset and size, cannot overflow. With a
    // length of 42, two bytes at 40 fit, but four do not.
    if (offset <= m_length && size <= m_length - offset) return true;
    m_node.Lines().AddErrorLine(STATUS_VALUE_DAMAGED);
    return false;
  }

 private:
  bool WriteOne(const BlockField& field, uint32_t base) {
    const uint32_t at = base + field.offset;
    if (!Has(at, field.size)) return false;
    const uint8_t* p = m_bytes + at;
    // Sizes other than 1 and 2 read four bytes here, even for kinds that ignore `value`, so a
    // table row must have size 1, 2 or at least 4 to stay within what Has checked.
    const uint32_t value = field.size == 1 ? p[0] : field.size == 2 ? ReadLittleWord(p) : ReadLittleDword(p);
    switch (field.shown) {
      case Shown::Number:
        if (field.size == 1) m_node.AddPropertyByte(field.label, value);
        else if (field.size == 2) m_node.AddPropertyWord(field.label, value);
        else m_node.AddPropertyDword(field.label, value);
        break;
      case Shown::Enum: m_node.AddPropertyEnum(field.label, value, field.enums, field.fallback); break;
      case Shown::Flags: m_node.AddPropertyFlags(field.label, value, field.flags); break;
      case Shown::FontId: m_node.AddPropertyFontId(field.label, value); break;
      case Shown::Color: m_node.AddPropertyColor(field.label, static_cast<uint16_t>(value)); break;
      case Shown::RGB: m_node.AddPropertyRGB(field.label, value); break;
      // Reads eight bytes whatever the row says, so its size must be 8 for the check above to
      // cover them.
      case Shown::TimeDate: {
        const TIMEDATE time{{ReadLittleDword(p), ReadLittleDword(p + 4)}};
        m_node.AddPropertyTimeDate(field.label, time);
        break;
      }
      case Shown::ColorValue:
        // The label gets a line with an empty value, and the colour's own lines follow one level
        // deeper; the depth has to be lowered again or all later fields would be indented too.
        m_node.Lines().AddProperty(field.label, "");
        m_node.Lines().RaiseDepth();
        m_node.AddPropertyColorValue(p);
        m_node.Lines().LowerDepth();
        break;
      case Shown::DwordArray: {
        // The element count comes from the size: 64 bytes give 16 words, 12 give 3.
        std::vector<uint32_t> words(field.size / 4);
        for (size_t k = 0; k < words.size(); ++k) words[k] = ReadLittleDword(p + 4 * k);
        m_node.AddPropertyDwordArray(field.label, words.data(), words.size());
        break;
      }
    }
    return true;
  }

  CDIFFNodeData& m_node;
  const uint8_t* m_bytes;
  uint32_t m_length;
};

// ---- Agent information ----
constexpr NodeEnumEntry kTriggers[] = {
    {0, MSG_AGENT_UNKNOWN}, {1, MSG_AGENT_TRIGGER_FIRST + 0}, {2, MSG_AGENT_TRIGGER_FIRST + 1},
    {3, MSG_AGENT_TRIGGER_FIRST + 2}, {4, MSG_AGENT_TRIGGER_FIRST + 3}, {5, MSG_AGENT_TRIGGER_FIRST + 4},
    {6, MSG_AGENT_TRIGGER_FIRST + 5}, {7, MSG_AGENT_TRIGGER_FIRST + 6}, {8, MSG_AGENT_TRIGGER_FIRST + 7}, {0, 0}};
constexpr NodeEnumEntry kSearches[] = {
    {0, MSG_AGENT_UNKNOWN}, {1, MSG_AGENT_SEARCH_FIRST + 0}, {2, MSG_AGENT_SEARCH_FIRST + 1},
    {3, MSG_AGENT_SEARCH_FIRST + 2}, {4, MSG_AGENT_SEARCH_FIRST + 3}, {5, MSG_AGENT_SEARCH_FIRST + 4},
    {6, MSG_AGENT_SEARCH_FIRST + 5}, {7, MSG_AGENT_SEARCH_FIRST + 6}, {8, MSG_AGENT_SEARCH_FIRST + 7}, {0, 0}};
constexpr NodeEnumEntry kIntervals[] = {{0, MSG_AGENT_UNKNOWN},           {1, MSG_AGENT_INTERVAL_FIRST + 0},
                                        {2, MSG_AGENT_INTERVAL_FIRST + 1}, {3, MSG_AGENT_INTERVAL_FIRST + 2},
                                        {4, MSG_AGENT_INTERVAL_FIRST + 3}, {0, 0}};
constexpr NodeFlagEntry kAgentFlags[] = {{1, 0x01, MSG_AGENT_FLAG_FIRST + 0}, {1, 0x02, MSG_AGENT_FLAG_FIRST + 1},
                                         {1, 0x04, MSG_AGENT_FLAG_FIRST + 2}, {1, 0x08, MSG_AGENT_FLAG_FIRST + 3},
                                         {1, 0x10, MSG_AGENT_FLAG_FIRST + 4}, {0, 0, 0}};

// The rows lie end to end from byte 0 to byte 102 (38 + 64), so a shorter body ends in an error
// line at the first field it cuts off.
const BlockField kAgentFields[] = {
    {0, 2, Shown::Number, MSG_AGENT_VERSION},
    {2, 2, Shown::Enum, MSG_TRIGGER_TYPE, kTriggers},
    {4, 2, Shown::Enum, MSG_SEARCH_TYPE, kSearches},
    {6, 2, Shown::Enum, MSG_INTERVAL_TYPE, kIntervals},
    {8, 2, Shown::Number, MSG_PROPERTY_INTERVAL},
    {10, 4, Shown::Number, MSG_TIME1},
    {14, 4, Shown::Number, MSG_TIME2},
    {18, 8, Shown::TimeDate, MSG_START_TIME},
    {26, 8, Shown::TimeDate, MSG_END_TIME},
    {34, 4, Shown::Flags, MSG_FIELD_FLAGS, nullptr, kAgentFlags},
    {38, 64, Shown::DwordArray, MSG_RESERVED},
};

// ---- Calendar format ----
constexpr NodeFlagEntry kCalendarFormats[] = {
    {1, 0x01, MSG_CALENDAR_FORMAT_FIRST + 0}, {1, 0x02, MSG_CALENDAR_FORMAT_FIRST + 1},
    {1, 0x04, MSG_CALENDAR_FORMAT_FIRST + 2}, {1, 0x08, MSG_CALENDAR_FORMAT_FIRST + 3},
    {1, 0x10, MSG_CALENDAR_FORMAT_FIRST + 4}, {1, 0x20, MSG_CALENDAR_FORMAT_FIRST + 5},
    {1, 0x40, MSG_CALENDAR_FORMAT_FIRST + 6}, {0, 0, 0}};

// Ties mask and message to the same bit number: bit 3 gives mask 0x0008 and the message three
// after the first.
constexpr NodeFlagEntry MakeCalendarFlag(int bit) {
  return {1, static_cast<uint32_t>(1u << bit), static_cast<KRVSTATUS>(MSG_CALENDAR_FLAG_FIRST + bit)};
}
// Covers all 16 bits of the two-byte flags field at offset 18.
constexpr NodeFlagEntry kCalendarFlags[] = {
    MakeCalendarFlag(0),  MakeCalendarFlag(1),  MakeCalendarFlag(2),  MakeCalendarFlag(3),  MakeCalendarFlag(4),
    MakeCalendarFlag(5),  MakeCalendarFlag(6),  MakeCalendarFlag(7),  MakeCalendarFlag(8),  MakeCalendarFlag(9),
    MakeCalendarFlag(10), MakeCalendarFlag(11), MakeCalendarFlag(12), MakeCalendarFlag(13), MakeCalendarFlag(14),
    MakeCalendarFlag(15), {0, 0, 0}};
constexpr NodeEnumEntry kMinorVersions[] = {{0, MSG_CALENDAR_MINOR_FIRST + 0}, {1, MSG_CALENDAR_MINOR_FIRST + 1},
                                            {2, MSG_CALENDAR_MINOR_FIRST + 2}, {3, MSG_CALENDAR_MINOR_FIRST + 3},
                                            {4, MSG_CALENDAR_MINOR_FIRST + 4}, {0, 0}};

// The first block, in the order shown.
const BlockField kCalendarFirst[] = {
    {1, 1, Shown::Flags, MSG_CALENDAR_FORMAT, nullptr, kCalendarFormats},
    {18, 2, Shown::Flags, MSG_FIELD_FLAGS, nullptr, kCalendarFlags},
    {0, 1, Shown::Number, MSG_CALENDAR_VERSION},
    {10, 4, Shown::FontId, MSG_MONTH_HEADER_FONTS},
    {2, 4, Shown::FontId, MSG_DAY_DATE_FONT},
    {14, 2, Shown::Color, MSG_DAY_LINES},
    {28, 6, Shown::ColorValue, MSG_DAY_LINES_V5},
    {16, 2, Shown::Color, MSG_TODAY_COLOR},
    {20, 2, Shown::Color, MSG_PROPERTY_BUSY_COLOR},
    {34, 6, Shown::ColorValue, MSG_BUSY_COLOR_V5},
    {6, 4, Shown::FontId, MSG_TIME_SLOT_FONT},
    {22, 2, Shown::Number, MSG_START_MINUTES},
    {24, 2, Shown::Number, MSG_END_MINUTES},
    {26, 2, Shown::Number, MSG_DURATION},
};
// This byte and the next are read outside the tables, because the minor version decides which
// blocks follow and the initial format's value picks its label.
constexpr uint32_t CALENDAR_MINOR_VERSION_OFFSET = 40;
constexpr uint32_t CALENDAR_INITIAL_FORMAT_OFFSET = 41;

// The second block: seven colours, the week font and three reserved words.
const BlockField kCalendarSecond[] = {
    {2, 6, Shown::ColorValue, 71412},  {8, 6, Shown::ColorValue, 71413},  {14, 6, Shown::ColorValue, 71411},
    {20, 6, Shown::ColorValue, 71807}, {26, 6, Shown::ColorValue, 71808}, {32, 6, Shown::ColorValue, 71809},
    {38, 6, Shown::ColorValue, 71810}, {44, 4, Shown::FontId, MSG_WEEK_FONT}, {48, 12, Shown::DwordArray, MSG_RESERVED},
};
// Grid, work hours, to-do and header backgrounds.
const BlockField kCalendarBackgrounds[] = {
    {0, 4, Shown::RGB, 71812}, {4, 4, Shown::RGB, 71813}, {8, 4, Shown::RGB, 71814}, {12, 4, Shown::RGB, 71815}};

// ---- Note links ----
constexpr char ENTRY_CENTRE_LINE[] = "##DIFFCentreLine<<Entry %i>>";
// The distance from one stored link to the next, in bytes.
constexpr uint32_t NOTE_LINK_SIZE = 40;

}  // namespace

void CDIFFAssistInfoItemNodeData::AddValueLines(const ItemInstance& instance) {
  BlockWriter(*this, instance.Body(), instance.BodyLength()).Write(kAgentFields);
}

// Shows the first block, the two single bytes after it, the second block when the minor version
// has one, and last the backgrounds. Each failed step has already written its error line, so
// returning at once keeps it to a single one.
void CDIFFCalendarItemNodeData::AddValueLines(const ItemInstance& instance) {
  const uint8_t* bytes = instance.Body();
  BlockWriter writer(*this, bytes, instance.BodyLength());
  if (!writer.Write(kCalendarFirst)) return;
  // One check covers both byte 40 and byte 41, which are then read directly.
  if (!writer.Has(CALENDAR_MINOR_VERSION_OFFSET, 2)) return;
  const uint8_t initial = bytes[CALENDAR_INITIAL_FORMAT_OFFSET];
  // Zero is shown as well, but under a label of its own.
  if (initial)
    AddPropertyByte(MSG_INITIAL_FORMAT, initial);
  else
    AddPropertyByte(MSG_INITIAL_FORMAT_LAST, initial);
  const uint8_t minor = bytes[CALENDAR_MINOR_VERSION_OFFSET];
  AddPropertyEnum(MSG_MINOR_VERSION, minor, kMinorVersions, MSG_INVALID_MINOR_VERSION);
  // Shown before the backgrounds although stored after them. Minor version 0 needs only 58 bytes,
  // later ones 118 (58 + 60). A value beyond the table, such as 5, is labelled invalid yet still
  // has this block read.
  if (minor >= 1 && !writer.Write(kCalendarSecond, CALENDAR_SECOND_BLOCK_OFFSET)) return;
  // Reads bytes 42 to 57; being the last step, its result is not needed.
  writer.Write(kCalendarBackgrounds, CALENDAR_BACKGROUND_COLORS_OFFSET);
}

void CDIFFNoteLinkListItemNodeData::AddValueLines(const ItemInstance& instance) {
  CKRVRecordReader reader(instance.Body(), instance.BodyLength());
  uint16_t count = 0;
  // Fails for a body of fewer than two bytes; a count of zero is valid and adds no lines.
  if (!reader.ReadWord(&count)) {
    m_lines.AddErrorLine(STATUS_VALUE_DAMAGED);
    return;
  }
  // The stored count is not checked in advance; each Take tests it against the bytes left. A count
  // of 3 followed by 90 bytes shows two links, then the heading of the third with an error line
  // beneath.
  for (uint16_t k = 0; k < count; ++k) {
    char centre[64];
    // Numbering starts at 0. Even with a five-digit index the text has 31 characters, well within
    // the buffer.
    std::snprintf(centre, sizeof centre, ENTRY_CENTRE_LINE, static_cast<int>(k));
    m_lines.AddLine("");
    m_lines.AddCentreLine(centre);
    const uint8_t* link = nullptr;
    if (!reader.Take(NOTE_LINK_SIZE, &link)) {
      m_lines.AddErrorLine(STATUS_VALUE_DAMAGED);
      return;
    }
    AddNoteLinkLines(link);
  }
}
