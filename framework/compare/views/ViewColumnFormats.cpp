// The four column extension records' lines.
#include "compare/views/ViewColumnFormats.h"

#include "compare/records/RecordFieldLines.h"

namespace {

// Texts of the flag entries, registered by this library (from 80200; nothing stored depends
// on them).
enum : KRVSTATUS {
  // The ids run on without gaps, from 80200 to 80208 for MSG_F6_ON_DEMAND, so one inserted in the
  // middle renumbers those after it.
  MSG_F5_NAME = 80200, MSG_F5_ONLINE, MSG_F5_TOP, MSG_F5_MIDDLE, MSG_F5_BOTTOM,
  MSG_F6_NO_WRAP, MSG_F6_PUBLISH, MSG_F6_EXTEND, MSG_F6_ON_DEMAND,
};
const MessageTableEntry kColumnFormatMessages[] = {
    {MSG_F5_NAME, "Column contains a name"},
    {MSG_F5_ONLINE, "Show online status"},
    {MSG_F5_TOP, "Virtical orientation: Top"},
    {MSG_F5_MIDDLE, "Virtical orientation: Middle"},
    {MSG_F5_BOTTOM, "Virtical orientation: Bottom"},
    {MSG_F6_NO_WRAP, "Vertical Layout, Do not wrap under"},
    {MSG_F6_PUBLISH, "Publish this column"},
    {MSG_F6_EXTEND, "Extend column width to available window width"},
    {MSG_F6_ON_DEMAND, "Build collation on demand"},
    {0, nullptr}};
const CKRVMessageTableRegistrar g_columnFormatEnglish(kColumnFormatMessages, MESSAGE_LANGUAGE_ENGLISH);

// Each entry pairs a mask with its text, and the all-zero entry ends the table. A flag value of
// 0x05 matches the masks 0x01 and 0x04, the name and top entries.
constexpr NodeFlagEntry kFormat5Flags[] = {{1, 0x01, MSG_F5_NAME}, {1, 0x02, MSG_F5_ONLINE}, {1, 0x04, MSG_F5_TOP},
                                           {1, 0x08, MSG_F5_MIDDLE}, {1, 0x10, MSG_F5_BOTTOM}, {0, 0, 0}};
constexpr NodeFlagEntry kFormat6Flags[] = {{1, 0x1, MSG_F6_NO_WRAP}, {1, 0x2, MSG_F6_PUBLISH},
                                           {1, 0x4, MSG_F6_EXTEND},  {1, 0x8, MSG_F6_ON_DEMAND}, {0, 0, 0}};

}  // namespace

// The base gets an empty record source, because the reading here goes through m_record, which is
// part.offset bytes into the value. Only the pointers are kept, while the part is copied, so the
// value must stay in memory and locked in place until the last print.
CDIFFViewColumnFormatData::CDIFFViewColumnFormatData(const uint8_t* value, const ViewFormatPart& part)
    : CDIFFCDExt2FieldNodeData(CDRecordNodeSource{nullptr, 0, NULLHANDLE}), m_value(value),
      m_record(value + part.offset), m_part(part) {}

CDIFFViewColumnFormatData::~CDIFFViewColumnFormatData() = default;

void CDIFFViewColumnFormatData::GetPropertyLines(std::vector<const char*>& lines) {
  AddRecordLines();
  HandOutLines(lines);
}

void CDIFFViewColumnFormatData::Print() { AddRecordLines(); }

// A piece's offset counts from the start of the value, not of the record. A piece number past the
// part's count, or an empty piece, adds no line.
void CDIFFViewColumnFormatData::AddText(KRVSTATUS label, uint32_t piece) {
  if (piece >= m_part.pieceCount || m_part.pieces[piece].length == 0) return;
  CKRVRecordReader text(m_value + m_part.pieces[piece].offset, m_part.pieces[piece].length);
  AddPropertyQuotedText(label, text, m_part.pieces[piece].length);
}

CDIFFViewColumnFmt3Data::~CDIFFViewColumnFmt3Data() = default;
// Offsets count from the record's start and are not checked against its length. The last read,
// Word(23), needs a record of at least 25 bytes.
void CDIFFViewColumnFmt3Data::AddRecordLines() {
  AddDateTimePreferences(Byte(2));
  AddDateTimeFlags(Dword(3));
  AddHeading(*this, MSG_DATE_TIME_FLAGS2);
  // The heading appears even for zero flags; only the hex value is left out.
  if (const uint32_t flags2 = Dword(7)) AddValueHex32(flags2);
  AddDayOfWeekFormat(Byte(11));
  AddYearFormat(Byte(12));
  AddMonthFormat(Byte(13));
  AddDayFormat(Byte(14));
  // Label and text advance together, so piece 2 gets the id MSG_DATE_SEPARATOR1 + 2. This relies
  // on the four separator ids being consecutive.
  for (uint32_t i = 0; i < 4; ++i) AddText(MSG_DATE_SEPARATOR1 + i, i);
  AddShowDate(Byte(19));
  AddDateSpecial(Byte(20));
  AddShowTime(Byte(21));
  AddTimeZone(Byte(22));
  AddPropertyWord(MSG_DATE_PREFERENCE, Word(23));
}

CDIFFViewColumnFmt4Data::~CDIFFViewColumnFmt4Data() = default;
// Word(41) is the furthest read, so the record must hold at least 43 bytes.
void CDIFFViewColumnFmt4Data::AddRecordLines() {
  AddNumericPreferences(Byte(6));
  AddHeading(*this, MSG_NUMERIC_FLAGS);
  if (const uint8_t flags = Byte(7)) AddValueHex32(flags);
  // Pieces 0 to 2 take consecutive labels from MSG_DECIMAL_SYMBOL on. Piece 3, the currency
  // symbol, is printed later, after the country.
  for (uint32_t i = 0; i < 3; ++i) AddText(MSG_DECIMAL_SYMBOL + i, i);
  AddPropertyWord(MSG_MILLI_GROUP_SIZE, Word(20));
  AddCurrencyPreferences(Byte(30));
  AddCurrencyType(Byte(31));
  AddCurrencyFlags(Byte(32));
  AddPropertyDword(MSG_ISO_COUNTRY, Dword(37));
  AddText(MSG_CURRENCY_SYMBOL, 3);
  AddPropertyWord(MSG_NUMBER_PREFERENCE, Word(41));
}

CDIFFViewColumnFmt5Data::~CDIFFViewColumnFmt5Data() = default;
void CDIFFViewColumnFmt5Data::AddRecordLines() {
  // Formats 5 and 6 share this label but not their bits: 0x1 means a name here and no wrapping
  // there, so each needs its own table.
  AddPropertyFlags(MSG_V5_FLAGS, Dword(4), kFormat5Flags);
  AddText(MSG_ONLINE_NAME, 0);
  AddText(MSG_SHARED_ALIAS, 1);
}

CDIFFViewColumnFmt6Data::~CDIFFViewColumnFmt6Data() = default;
void CDIFFViewColumnFmt6Data::AddRecordLines() {
  AddPropertyFlags(MSG_V5_FLAGS, Dword(4), kFormat6Flags);
  AddPropertyWord(MSG_COLUMN_SEQUENCE, Word(8));
  AddPropertyWord(MSG_NARROW, Word(10));
  AddPropertyWord(MSG_LINE_NUMBER, Word(16));
  AddPropertyWord(MSG_TILE_VIEWER, Word(18));
  AddText(MSG_PUB_FIELD, 0);
  // Pieces keep their numbers when an earlier one is empty, so this stays piece 1 even if piece 0
  // printed nothing.
  AddText(MSG_ATTRS, 1);
}
