// Every label, flag and enumeration text the described record families print has a text:
// each record kind with every bit of its fixed part set (its inner lengths then run past
// the record, which ends its lines with one error line).
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

// Selects which builder writes a record's header: ByteRecord, WordRecord or LongRecord. The table
// below pairs a data type and a signature with one of these forms, and the single test walks it,
// builds a record whose body is all 0xFF bytes, stores it under the row's data type and reads its
// property lines back. A record kind is covered only if it has a row here.
enum class Form { Byte, Word, Long };
// The form is kept beside the signature because the signature alone does not settle it: 0x0081 and
// 0x0095 both have a zero high byte, yet the first is built as a byte record and the second as a
// long one.
struct Kind {
  uint16_t dataType;
  uint16_t signature;
  Form form;
};

// A signature has a meaning only together with its data type, so the same number may stand in
// several rows: 0xFF82 appears under TYPE_COMPOSITE, TYPE_QUERY and TYPE_ACTION, and each row is a
// different record kind.
const Kind kKinds[] = {
    // Paragraphs and text.
    {TYPE_COMPOSITE, 0x0081, Form::Byte}, {TYPE_COMPOSITE, 0xFF82, Form::Word}, {TYPE_COMPOSITE, 0x0083, Form::Byte},
    {TYPE_COMPOSITE, 0xFF85, Form::Word}, {TYPE_COMPOSITE, 0xFF8E, Form::Word},
    // Queries.
    {TYPE_QUERY, 0x0081, Form::Byte}, {TYPE_QUERY, 0xFF82, Form::Word}, {TYPE_QUERY, 0xFF83, Form::Word},
    {TYPE_QUERY, 0xFF86, Form::Word}, {TYPE_QUERY, 0xFF87, Form::Word}, {TYPE_QUERY, 0xFF88, Form::Word},
    {TYPE_QUERY, 0xFF89, Form::Word}, {TYPE_QUERY, 0xFF8A, Form::Word},
    // Pictures.
    {TYPE_COMPOSITE, 0x0095, Form::Long}, {TYPE_COMPOSITE, 0x0096, Form::Long}, {TYPE_COMPOSITE, 0x0097, Form::Long},
    {TYPE_COMPOSITE, 0x0098, Form::Long}, {TYPE_COMPOSITE, 0x0099, Form::Long}, {TYPE_COMPOSITE, 0x009A, Form::Long},
    {TYPE_COMPOSITE, 0x009D, Form::Long}, {TYPE_COMPOSITE, 0x009E, Form::Long}, {TYPE_COMPOSITE, 0x00A0, Form::Long},
    {TYPE_COMPOSITE, 0x00C5, Form::Long},
    // Tables and layouts.
    {TYPE_COMPOSITE, 0x00A3, Form::Byte}, {TYPE_COMPOSITE, 0x00A4, Form::Byte}, {TYPE_COMPOSITE, 0x00A5, Form::Byte},
    {TYPE_COMPOSITE, 0x00B7, Form::Byte}, {TYPE_COMPOSITE, 0x00B8, Form::Byte}, {TYPE_COMPOSITE, 0x00B9, Form::Byte},
    {TYPE_COMPOSITE, 0x00BA, Form::Byte}, {TYPE_COMPOSITE, 0x00C0, Form::Byte}, {TYPE_COMPOSITE, 0x00C2, Form::Byte},
    // Fields, forms and text styles.
    {TYPE_COMPOSITE, 0x0086, Form::Byte}, {TYPE_COMPOSITE, 0x00A6, Form::Byte}, {TYPE_COMPOSITE, 0x00BC, Form::Byte},
    {TYPE_COMPOSITE, 0xFF8F, Form::Word}, {TYPE_COMPOSITE, 0xFF8A, Form::Word}, {TYPE_COMPOSITE, 0xFF8B, Form::Word},
    {TYPE_COMPOSITE, 0xFFB0, Form::Word}, {TYPE_COMPOSITE, 0xFFBB, Form::Word}, {TYPE_COMPOSITE, 0xFFC3, Form::Word},
    // Text, paragraph and HTML records.
    {TYPE_COMPOSITE, 0x00D2, Form::Byte}, {TYPE_COMPOSITE, 0xFF76, Form::Word}, {TYPE_COMPOSITE, 0xFF77, Form::Word},
    {TYPE_COMPOSITE, 0xFFE6, Form::Word}, {TYPE_COMPOSITE, 0xFFE7, Form::Word}, {TYPE_COMPOSITE, 0xFFCB, Form::Word},
    {TYPE_COMPOSITE, 0xFFCA, Form::Word}, {TYPE_COMPOSITE, 0xFFCE, Form::Word}, {TYPE_COMPOSITE, 0xFFB2, Form::Word},
    {TYPE_COMPOSITE, 0xFFB3, Form::Word}, {TYPE_COMPOSITE, 0xFFCC, Form::Word}, {TYPE_COMPOSITE, 0xFFC9, Form::Word},
    {TYPE_COMPOSITE, 0x00E1, Form::Byte}, {TYPE_COMPOSITE, 0xFFE8, Form::Word}, {TYPE_COMPOSITE, 0x00DD, Form::Byte},
    {TYPE_COMPOSITE, 0x00DF, Form::Byte}, {TYPE_COMPOSITE, 0x00E0, Form::Byte}, {TYPE_COMPOSITE, 0xFF68, Form::Word},
    {TYPE_COMPOSITE, 0x0059, Form::Byte}, {TYPE_COMPOSITE, 0xFF70, Form::Word}, {TYPE_COMPOSITE, 0xFF80, Form::Word},
    {TYPE_COMPOSITE, 0x006F, Form::Byte}, {TYPE_COMPOSITE, 0xFF73, Form::Word}, {TYPE_COMPOSITE, 0xFFE9, Form::Word},
    {TYPE_COMPOSITE, 0xFF6D, Form::Word}, {TYPE_COMPOSITE, 0xFF7A, Form::Word},
    // Hotspots, buttons, links and objects.
    {TYPE_COMPOSITE, 0xFFA9, Form::Word}, {TYPE_COMPOSITE, 0x00AA, Form::Byte}, {TYPE_COMPOSITE, 0xFFAB, Form::Word},
    {TYPE_COMPOSITE, 0xFFAC, Form::Word}, {TYPE_COMPOSITE, 0xFF91, Form::Word}, {TYPE_COMPOSITE, 0xFF92, Form::Word},
    {TYPE_COMPOSITE, 0xFFA2, Form::Word}, {TYPE_COMPOSITE, 0xFFA7, Form::Word}, {TYPE_COMPOSITE, 0xFFBF, Form::Word},
    {TYPE_COMPOSITE, 0xFFC1, Form::Word}, {TYPE_COMPOSITE, 0xFFC4, Form::Word},
    // Action bars and actions.
    {TYPE_COMPOSITE, 0x00BD, Form::Byte}, {TYPE_COMPOSITE, 0xFFBE, Form::Long},
    // Simple actions.
    {TYPE_ACTION, 0x0088, Form::Byte}, {TYPE_ACTION, 0xFF82, Form::Word}, {TYPE_ACTION, 0xFF83, Form::Word},
    {TYPE_ACTION, 0xFF84, Form::Word}, {TYPE_ACTION, 0xFF85, Form::Word}, {TYPE_ACTION, 0xFF86, Form::Word},
    {TYPE_ACTION, 0xFF87, Form::Word}, {TYPE_ACTION, 0xFF89, Form::Word}, {TYPE_ACTION, 0xFF8C, Form::Word},
    {TYPE_ACTION, 0xFF8F, Form::Word}, {TYPE_ACTION, 0xFF90, Form::Word},
    // Resources and file segments.
    {TYPE_COMPOSITE, 0xFFF6, Form::Word}, {TYPE_COMPOSITE, 0xFF71, Form::Word}, {TYPE_COMPOSITE, 0x0060, Form::Long},
};

// Adds nothing to the base fixture; it gives the test a suite name of its own.
class RecordLabelTextsTest : public RecordNodeTest {};

TEST_F(RecordLabelTextsTest, EveryBitSetPrintsOnlyKnownTexts) {
  for (const Kind& kind : kKinds) {
    RecordBody ones;
    // A byte record keeps its whole length in one byte, so its body must stay short: 200 bytes and
    // the 2-byte header make 202. A word record comes to 240 + 4 = 244. A word read as an inner
    // length is 0xFFFF, or 65535, far more than either record holds.
    ones.Text(std::string(kind.form == Form::Byte ? 200 : 240, '\xFF'));
    // Long is the fallback of this chain, so a value added to Form would be built as a long record
    // until it gets a branch of its own.
    const std::vector<uint8_t> record = kind.form == Form::Byte   ? ByteRecord(kind.signature, ones)
                                        : kind.form == Form::Word ? WordRecord(kind.signature, ones)
                                                                  : LongRecord(kind.signature, ones);
    // The data type has to come from the row; under another type the same signature would be read
    // as a different record, or as none that is known.
    const std::vector<std::string> lines = Lines(record, kind.dataType);
    // More than one line is required, so a record that yields only its first line fails. The
    // checks do not stop the loop, so one run reports each failing kind, with its signature in
    // hexadecimal as the table writes it.
    EXPECT_GT(lines.size(), 1u) << std::hex << kind.signature;
    // Only the first line is searched for this message; the error line that ends a record whose
    // inner lengths run too far is expected and does not fail the test.
    EXPECT_EQ(lines.front().find("The format of this CD record"), std::string::npos) << std::hex << kind.signature;
  }
}

}  // namespace
