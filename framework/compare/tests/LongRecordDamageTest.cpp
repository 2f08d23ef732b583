// The record printers whose fixed parts are long, or whose variable parts nest blocks and
// records, fed every cut and many changed copies of a valid record: their lines, keys and
// comparisons stay inside the record's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordBytes.h"
#include "compare/records/CDRecordNodeFactory.h"
#include "damage_mutator.h"
#include "data_dir.h"
#include "rivov/types.h"

namespace {

// One valid record to start from: dataType goes to the node factory, signature and bytes go to
// MakeRecord, and what names the sample in a failure.
struct Sample {
  const char* what;
  uint16_t dataType;
  uint16_t signature;
  std::vector<uint8_t> bytes;
};

// Builds each sample with lengths and counts that agree with its variable part, so that damage
// starts from a record the printers read to its end.
std::vector<Sample> Samples() {
  const std::vector<uint8_t> image = WordRecord(0xFFF6, RecordBody().Zeros(22));
  RecordImage outline(0xFFEC, 270);
  // Two whole image records follow the four bytes of text, so this sample nests records inside a
  // record.
  outline.Set(46, 2).Set(48, 1).Set(246, 1).Set(202, 1).Set(206, 1).Append(std::string("abcd")).Append(image);
  outline.Append(image);

  RecordBody item;
  item.Word(0).Word(4).Dword(108).Word(1).Zeros(72).Word(0).Zeros(2).Word(3).Zeros(22).Text("icozz");
  RecordImage entry(0, 72, false);
  // The lengths agree with the parts appended below: 6 is a type word plus "Home", 4 is a type
  // word plus "ab" or "po". The size at 58 is taken from item, which therefore has to be complete
  // by now.
  entry.Set(0, 72).Set(16, 6).Set(36, 4).Set(18, 4).Set(58, static_cast<uint16_t>(item.Bytes().size()));
  entry.Append(RecordBody().Word(TYPE_TEXT).Text("Home").Word(TYPE_TEXT).Text("ab").Bytes()).Append(item.Bytes());
  entry.Append(RecordBody().Word(TYPE_TEXT).Text("po").Bytes());

  RecordBody dataset;
  dataset.Word(1).Word(4).Zeros(270).Text("Main");
  RecordImage extension(0xFF69, 158);
  // The lengths 2, 1, 1 and 1 add up to the five bytes of "abcde".
  extension.Set(6, 0xF).Set(90, 2).Set(92, 1).Set(94, 1).Set(96, 1).Append(std::string("abcde"));
  RecordImage frame(0xFFF1, 36);
  frame.Set(4, 0x17).Set(8, 0x7000).Set(22, 1).Set(26, 1).Append(std::string("nt"));
  frame.Append(RecordBody().Word(2).Word(0).Zeros(6).Zeros(16).Word(3).Text("Ari").Bytes());
  RecordBody polygon;
  polygon.Dword(1).Dword(2).Dword(3).Dword(4).Word(2).Word(1).Word(1).Dword(0).Zeros(22);
  polygon.Word(1).Word(2).Word(3).Word(0).Word(1).Word(1).Word(2).Zeros(16).Text("nl").Dword(5).Dword(6).Dword(7).Dword(
      8);
  RecordBody frameset;
  frameset.Dword(0x15).Zeros(26).Word(3).Word(0).Zeros(12).Word(1).Word(10).Word(2).Word(20).Word(3).Word(1);
  RecordBody agent;
  // The lengths 1, 1, 2 and 2 cover "ab" and then "c" and "d" with a zero after each. The explicit
  // size 4 keeps those zeros, at the first of which a plain literal would end.
  agent.Word(1).Word(1).Word(2).Word(2).Word(0).Dword(0).Text("ab").Text(std::string("c\0d\0", 4));
  RecordBody event;
  event.Dword(1).Word(1).Word(3).Dword(4).Word(2).Zeros(14).Text("abcdef");
  return {
      {"embedded outline", TYPE_COMPOSITE, 0xFFEC, outline.Bytes()},
      {"outline entry", TYPE_OUTLINE, 0x0051, entry.Bytes(72)},
      {"navigator dataset", TYPE_VIEWMAP_DATASET, 0xFF57, WordRecord(0xFF57, dataset)},
      {"schedule extension", TYPE_COMPOSITE, 0xFF69, extension.Bytes()},
      {"frame", TYPE_COMPOSITE, 0xFFF1, frame.Bytes()},
      {"frameset", TYPE_COMPOSITE, 0xFFF0, WordRecord(0xFFF0, frameset)},
      {"small polygon", TYPE_VIEWMAP_LAYOUT, 0x00B2, ByteRecord(0xB2, polygon)},
      {"java agent", TYPE_ACTION, 0xFF93, WordRecord(0xFF93, agent)},
      {"event", TYPE_COMPOSITE, 0xFFF9, WordRecord(0xFFF9, event)},
      {"blob part", TYPE_COMPOSITE, 0xFFDC,
       WordRecord(0xFFDC, RecordBody().Word(0).Word(4).Zeros(10).Text(std::string("a\0b\0", 4)))},
  };
}

class LongRecordDamageTest : public rivov::testkit::PlatformTest {};

TEST_F(LongRecordDamageTest, DamagedRecordsPrintAndCompareInsideTheirBytes) {
  for (const Sample& sample : Samples()) {
    const std::unique_ptr<CKRVCDRecord> valid = MakeRecord(sample.signature, sample.bytes);
    const std::unique_ptr<CDIFFCDRecordNodeData> reference = CreateCDRecordNodeData(sample.dataType, *valid, 0);
    ASSERT_TRUE(reference) << sample.what;
    std::vector<const char*> lines;
    reference->GetPropertyLines(lines);
    // A sample that already printed an error would leave the code behind that error untried by the
    // damaged copies.
    for (const char* line : lines)
      EXPECT_EQ(std::string(line).find("ERROR"), std::string::npos) << sample.what << ": " << line;
    reference->ReleasePropertyLines(lines);

    damage::ForEachDamage(
        sample.bytes,
        [&](const damage::Bytes& bytes) {
          // The record is declared before the node, so it is destroyed after the node built from
          // it.
          const std::unique_ptr<CKRVCDRecord> record = MakeRecord(sample.signature, bytes);
          const std::unique_ptr<CDIFFCDRecordNodeData> node = CreateCDRecordNodeData(sample.dataType, *record, 0);
          // A damaged record may get no node at all, which is an accepted outcome.
          if (!node) return;
          node->GetPropertyLines(lines);
          for (const char* line : lines) damage::Touch(line, std::char_traits<char>::length(line));
          node->ReleasePropertyLines(lines);
          int32_t exact = 0, significant = 0;
          // The damaged node takes both roles, since either side of a comparison may be the one
          // with short or wrong lengths. The states are not checked: no particular answer is
          // expected for damaged bytes.
          node->Compare(reference.get(), &exact, &significant, 0);
          reference->Compare(node.get(), &exact, &significant, 0);
          damage::Touch(node->GetKey().GetText(), node->GetKey().GetLength());
        },
        300);
  }
}

}  // namespace
