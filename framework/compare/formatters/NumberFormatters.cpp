// Formatters of numbers and the helpers every formatter writes its lines with.
#include <cstdio>
#include <string>

#include "compare/formatters/FormatterMessages.h"
#include "compare/nodes/DIFFNodeData.h"
#include "core/messages/MessageText.h"
#include "rivov/records.h"

void CDIFFNodeData::AddLabelled(KRVSTATUS label, const char* value) { m_lines.AddProperty(label, value); }

void CDIFFNodeData::AddLabelAlone(KRVSTATUS label) { m_lines.AddProperty(label, ""); }

// The depth is raised for this one line and put back, so the caller's depth is unchanged
// afterwards.
void CDIFFNodeData::AddDeeperLine(const char* text) {
  m_lines.RaiseDepth();
  m_lines.AddLine(text);
  m_lines.LowerDepth();
}

// A null result means the record ended before the field did, and the error line is already
// written. The label comes first so that the error stands under the field it concerns; a label of
// 0 leaves it out.
const uint8_t* CDIFFNodeData::TakeField(CKRVRecordReader& reader, uint16_t length, KRVSTATUS label) {
  const uint8_t* field = nullptr;
  if (reader.Take(length, &field)) return field;
  if (label) AddLabelAlone(label);
  m_lines.AddErrorLine(STATUS_RECORD_PAST_END);
  return nullptr;
}

namespace {

std::string Printed(const char* format, auto... values) {
  // Output beyond 63 characters is cut. The arguments pass through varargs, so their types must
  // fit the format exactly.
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Widening each element to unsigned long lets one kind of format serve bytes, words and dwords.
// The bytes 1 and 20 under "%2lu " give " 1 20 ", with the trailing blank kept; a count of 0 gives
// an empty value.
template <class T>
std::string PrintedArray(const char* format, const T* values, size_t count) {
  std::string text;
  for (size_t k = 0; k < count; ++k) text += Printed(format, static_cast<unsigned long>(values[k]));
  return text;
}

}  // namespace

void CDIFFNodeData::AddPropertyByte(KRVSTATUS label, uint32_t value) {
  // The mask lets callers pass a shifted value as it is: AddPropertyRGB passes 0x112233 >> 8,
  // which is 0x1122, and 34 (0x22) is written.
  AddLabelled(label, Printed("%u", value & 0xFFu).c_str());
}

void CDIFFNodeData::AddPropertyWord(KRVSTATUS label, uint32_t value) {
  AddLabelled(label, Printed("%u", value & 0xFFFFu).c_str());
}

void CDIFFNodeData::AddPropertyShort(KRVSTATUS label, uint32_t value) {
  // The low 16 bits are read as signed, so 0xFFFF is written as -1 where AddPropertyWord writes
  // 65535.
  AddLabelled(label, Printed("%d", static_cast<int>(static_cast<int16_t>(value))).c_str());
}

void CDIFFNodeData::AddPropertyDword(KRVSTATUS label, uint32_t value) {
  AddLabelled(label, Printed("%lu", static_cast<unsigned long>(value)).c_str());
}

void CDIFFNodeData::AddPropertyNumber(KRVSTATUS label, double value) {
  // The largest double takes 309 digits, a point and six decimals, far more than the buffer in
  // Printed holds.
  char text[400];  // %lf of the largest double
  std::snprintf(text, sizeof text, "%lf", value);
  AddLabelled(label, text);
}

void CDIFFNodeData::AddPropertyBool(KRVSTATUS label, uint32_t value) {
  CKRVString text;
  LoadMessageString(value ? MSG_TRUE : MSG_FALSE, &text);
  AddLabelled(label, text.GetText());
}

void CDIFFNodeData::AddPropertyByteArray(KRVSTATUS label, const uint8_t* values, size_t count) {
  AddLabelled(label, PrintedArray("%2lu ", values, count).c_str());
}

void CDIFFNodeData::AddPropertyWordArray(KRVSTATUS label, const uint16_t* values, size_t count) {
  AddLabelled(label, PrintedArray("%5lu ", values, count).c_str());
}

void CDIFFNodeData::AddPropertyDwordArray(KRVSTATUS label, const uint32_t* values, size_t count) {
  AddLabelled(label, PrintedArray("%10lu ", values, count).c_str());
}

void CDIFFNodeData::AddPropertySize(KRVSTATUS label, const uint16_t values[2]) {
  CKRVString text;
  // The first word is the width, the second the height. Both widen from unsigned, so 65535 does
  // not turn negative.
  FormatMessageString(MSG_SIZE_VALUE, &text, static_cast<int>(values[0]), static_cast<int>(values[1]));
  AddLabelled(label, text.GetText());
}

void CDIFFNodeData::AddPropertyRect(KRVSTATUS label, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CKRVString text;
  FormatMessageString(MSG_RECT_VALUE, &text, left, top, right, bottom);
  AddLabelled(label, text.GetText());
}

void CDIFFNodeData::AddValueHex16(uint32_t value) {
  // Keeps the low 16 bits and adds no leading zeros: 0x00A5 becomes "0xa5".
  AddDeeperLine(Printed("0x%hx", static_cast<unsigned short>(value)).c_str());
}

void CDIFFNodeData::AddValueHex32(uint32_t value) { AddDeeperLine(Printed("0x%x", value).c_str()); }
