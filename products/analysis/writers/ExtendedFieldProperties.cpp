// The second extension record of a field as "CFLD00" items, written after the number and
// time formats so that they join them.
#include "writers/ExtendedFieldProperties.h"

#include <iterator>
#include <span>
#include <vector>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/MessageText.h"
#include "model/QordMessageIds.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/FieldExtensionLayout.h"
#include "rivov/item.h"
#include "writers/KeywordTables.h"
#include "xref/FieldCrossReference.h"

namespace {

// Item types of number and date/time fields (the platform's values).
enum : uint16_t { TYPE_WORD_NUMBER = 768, TYPE_WORD_TIME = 1024, TYPE_WORD_TIME_LIST = 1025 };

// A byte value as its keyword: the table lists values from `first` on; others write nothing.
struct ValueKeywords {
  const char* item;
  uint16_t offset;
  uint8_t first;
  std::span<const char* const> keywords;
};
constexpr const char* kDateOptions[] = {"All", "MY", "WMD", "W", "M", "MD", "MDY", "D", "Y"};
constexpr const char* kDateFormats[] = {"YMDW", "WMDY", "WDMY"};
constexpr const char* kDays[] = {"d", "dd"};
constexpr const char* kWeekdays[] = {"w", "ww", "w2", "ww2"};
constexpr const char* kMonths[] = {"m", "mm", "mmm", "mmmm"};
constexpr const char* kYears[] = {"yy", "yyyy", "ge", "gee", "gge", "ggee", "ggge", "gggee"};
constexpr const char* kTimeOptions[] = {"H", "HM", "HMS", "All"};
constexpr const char* kTimeZones[] = {"Adjust_Zone", "Local_Zone", "Show_Zone"};

// Date/time display bits at EXT2_DATE_TIME_FLAGS and EXT2_DATE_SPECIAL.
// The date order word inside the date/time flags: its low 4 bits.
enum : uint16_t { EXT2_DATE_ORDER = 50 };
enum : uint8_t { DATE_INPUT_4DY = 0x01, DATE_INPUT_ALPHA = 0x02, TIME_24_HOUR = 0x40, DATE_ORDER_MASK = 0x0F };
constexpr BitKeyword kDateSpecial[] = {
    {0x01, "ShowToday"}, {0x02, "4DigitYear"}, {0x04, "4DigitYear21"}, {0x08, "NotThisYear"}};
constexpr BitKeyword kCurrencyPlacement[] = {{0x01, "SymbolFollows"}, {0x02, "SpaceNumber"}};
enum : uint8_t { OWN_CURRENCY_SYMBOL = 0x01, OWN_DISPLAY = 1 };

// The first display of a rich-text-lite field, by index; an index past the table is unknown.
constexpr const char* kFirstDisplays[] = {"pictures", "shared_images", "attachs", "views", "date_picker",
                                          "shared_applets", "text", "ole_objs", "calendar", "inbox", "", "",
                                          "graphics", "", "links", "thumbs"};

// The parts after the fixed part, in stored order: where each length stands and its width.
struct DataPart {
  const char* item;  // null: passed over
  uint16_t lengthAt;
  uint8_t width;     // 1, 2 or 4 bytes
  bool formula;
};
constexpr DataPart kTextParts[] = {
    {"fflnDecimal", EXT2_DECIMAL, 4, false},       {"fflnThousands", EXT2_THOUSANDS, 4, false},
    {nullptr, EXT2_NEGATIVE, 4, false},            {"fflnCurrency", EXT2_CURRENCY_SYMBOL, 4, false},
    {"ffltDateSep_1", EXT2_SEPARATORS, 1, false},  {"ffltDateSep_2", EXT2_SEPARATORS + 1, 1, false},
    {"ffltDateSep_3", EXT2_SEPARATORS + 2, 1, false}, {"ffltTimeSep", EXT2_SEPARATORS + 3, 1, false},
};
constexpr DataPart kEnabledParts[] = {{"fflpEnabled", EXT2_INPUT_ENABLED, 2, true},
                                      {"fflnIMGroup", EXT2_CONTACT_LIST, 2, true}};
constexpr DataPart kThumbnailName = {"ffldThumbName", EXT2_THUMBNAIL_NAME, 2, false};
constexpr DataPart kOnlineName = {"fflnIMOnlineName", EXT2_IM_ONLINE, 2, true};

class Ext2Writer {
 public:
  Ext2Writer(NOTEHANDLE note, std::span<const uint8_t> fixed, std::span<const uint8_t> data, FieldCrossReference* xref)
      : m_note(note), m_fixed(fixed), m_data(data.data(), static_cast<uint32_t>(data.size())), m_xref(xref) {}

  uint8_t Byte(uint16_t offset) const { return offset < m_fixed.size() ? m_fixed[offset] : 0; }
  uint16_t Word(uint16_t offset) const {
    return offset + 2u <= m_fixed.size() ? ReadLittleWord(m_fixed.data() + offset) : 0;
  }
  uint32_t Dword(uint16_t offset) const {
    return offset + 4u <= m_fixed.size() ? ReadLittleDword(m_fixed.data() + offset) : 0;
  }

  void Text(const char* item, const char* text) { WriteTextItem(m_note, item, CKRVString(text)); }
  void Keyword(const ValueKeywords& entry) {
    const uint8_t value = Byte(entry.offset);
    if (value >= entry.first && static_cast<size_t>(value - entry.first) < entry.keywords.size())
      Text(entry.item, entry.keywords[value - entry.first]);
  }
  // An empty list removes the item.
  void List(const char* item, const std::vector<CKRVString>& list) { WriteTextListFromList(m_note, item, list); }

  // The next part of the data: written when its length is not 0 and it lies inside the
  // data; once one does not, the reader is failed and nothing after it is read.
  void Part(const DataPart& part) {
    const uint32_t length = part.width == 1 ? Byte(part.lengthAt) : part.width == 2 ? Word(part.lengthAt)
                                                                                     : Dword(part.lengthAt);
    const uint8_t* bytes = nullptr;
    if (length == 0 || m_data.Failed() || !m_data.Take(length, &bytes) || !part.item) return;
    if (!part.formula) {
      WriteTextItem(m_note, part.item, CKRVString(reinterpret_cast<const char*>(bytes), length));
      return;
    }
    const uint16_t size = static_cast<uint16_t>(length);
    if (m_xref) m_xref->ScanFormula(bytes, size);
    CKRVString text;
    DecompileFormula(bytes, size, &text);
    CreateCodeCompoundText(m_note, part.item, text, CODE_FORMULA);
  }

 private:
  NOTEHANDLE m_note;
  std::span<const uint8_t> m_fixed;
  CKRVRecordReader m_data;
  FieldCrossReference* m_xref;
};

// Number fields (not number lists): whose symbols, and where the currency symbol stands.
void WriteNumberDisplay(Ext2Writer& ext) {
  ext.Text("fflnCustom", ext.Byte(EXT2_NUMERIC_PREFERENCES) == OWN_DISPLAY ? "Custom" : "User");
  std::vector<CKRVString> currency;
  AddBitKeywords(ext.Byte(EXT2_CURRENCY_FLAGS), kCurrencyPlacement, &currency);
  if (ext.Byte(EXT2_CURRENCY_TYPE) & OWN_CURRENCY_SYMBOL) currency.emplace_back("Custom");
  if (!currency.empty()) ext.List("fflnShowCurrency", currency);
}

void WriteDateTimeDisplay(Ext2Writer& ext) {
  ext.Text("ffltCustom", ext.Byte(EXT2_DATE_TIME_PREFERENCES) == OWN_DISPLAY ? "Custom" : "User");
  ext.Keyword({"ffltDateOptions", EXT2_SHOW_DATE, 1, kDateOptions});
  std::vector<CKRVString> special;
  AddBitKeywords(ext.Byte(EXT2_DATE_SPECIAL), kDateSpecial, &special);
  ext.List("ffltDateSpecial", special);
  const uint8_t order = ext.Word(EXT2_DATE_ORDER) & DATE_ORDER_MASK;
  if (order >= 1 && order <= std::size(kDateFormats)) ext.Text("ffltDateFormat", kDateFormats[order - 1]);
  ext.Keyword({"ffltDay", EXT2_DAY, 1, kDays});
  ext.Keyword({"ffltWeekday", EXT2_DAY_OF_WEEK, 1, kWeekdays});
  ext.Keyword({"ffltMonth", EXT2_MONTH, 1, kMonths});
  ext.Keyword({"ffltYear", EXT2_YEAR, 1, kYears});
  const uint8_t flags = ext.Byte(EXT2_DATE_TIME_FLAGS);
  const char* input = flags & DATE_INPUT_ALPHA ? "Alpha" : flags & DATE_INPUT_4DY ? "4DY" : nullptr;
  if (input) ext.Text("ffltDateInput", input);
  ext.Keyword({"ffltTimeOptions", EXT2_SHOW_TIME, 1, kTimeOptions});
  ext.Keyword({"ffltTimeZone", EXT2_TIME_ZONE, 0, kTimeZones});
  ext.Text("ffltTimeFormat", flags & TIME_24_HOUR ? "24Hour" : "12Hour");
}

}  // namespace

KRVSTATUS WriteExtendedFieldProperties(NOTEHANDLE note, std::span<const uint8_t> fixed, std::span<const uint8_t> data,
                                       uint16_t dataType, FieldCrossReference* xref) {
  Ext2Writer ext(note, fixed, data, xref);
  if (dataType == TYPE_WORD_NUMBER) WriteNumberDisplay(ext);
  if (dataType == TYPE_WORD_TIME || dataType == TYPE_WORD_TIME_LIST) WriteDateTimeDisplay(ext);
  for (const DataPart& part : kTextParts) ext.Part(part);
  const uint16_t first = ext.Word(EXT2_FIRST_FIELD_LIMIT);
  CKRVString display(first < std::size(kFirstDisplays) ? kFirstDisplays[first] : "");
  if (first >= std::size(kFirstDisplays)) LoadMessageString(MSG_QORD_UNKNOWN, &display);
  WriteTextItem(note, "fflpFirstDisplay", display);
  for (const DataPart& part : kEnabledParts) ext.Part(part);
  ItemSetNumber(note, "ffldThumbWidth", ext.Word(EXT2_THUMBNAIL_WIDTH));
  ItemSetNumber(note, "ffldThumbHeight", ext.Word(EXT2_THUMBNAIL_HEIGHT));
  ext.Part(kThumbnailName);
  ext.Part(kOnlineName);
  return 0;
}
