// Damaged records: for every class the factory makes, a record built with its header and
// fixed part (and for a button and a field, from their real layouts), cut at every length
// and with bytes changed, made into its object and put through every operation: rewrites
// that change and that keep each part, copies, id remapping and reference collection.
// No operation reads past the record or the buffer it writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "damage_mutator.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/records.h"

namespace {

using damage::Bytes;

constexpr uint16_t kFamilies[] = {TYPE_COMPOSITE,      TYPE_QUERY,          TYPE_ACTION,
                                  TYPE_VIEWMAP_DATASET, TYPE_VIEWMAP_LAYOUT, TYPE_OUTLINE};

struct Kind {
  uint16_t family;
  uint16_t signature;
};

std::unique_ptr<CKRVCDRecord> Make(uint16_t family, uint16_t signature, const Bytes& bytes) {
  std::unique_ptr<CKRVCDRecord> record;
  EXPECT_EQ(CreateCDRecord(family, signature, bytes.data(), static_cast<uint16_t>(bytes.size()), &record), 0u);
  return record;
}

// Every (family, signature) the factory gives a class of its own, found by asking it.
std::vector<Kind> KindsWithTheirOwnClass() {
  std::vector<Kind> kinds;
  for (uint16_t family : kFamilies)
    for (uint32_t low = 0; low < 0x100; ++low)
      for (uint16_t signature : {static_cast<uint16_t>(low), static_cast<uint16_t>(0xFF00 | low)}) {
        const auto record = Make(family, signature, {});
        if (typeid(*record) != typeid(CKRVCDRecord)) kinds.push_back({family, signature});
      }
  return kinds;
}

// A word-header record of `signature`: the header, `fixed` bytes of small field values
// and a text payload, so that lengths stored in the fixed part point inside it.
Bytes RecordOf(uint16_t signature, uint16_t fixed, const std::string& payload) {
  std::string bytes(RECORD_WORD_HEADER_SIZE + fixed, '\0');
  for (size_t i = RECORD_WORD_HEADER_SIZE; i < bytes.size(); i += 2) bytes[i] = static_cast<char>(i % 7);
  bytes += payload;
  PutWord(bytes, 0, signature);
  PutWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  return Bytes(bytes.begin(), bytes.end());
}

KRVSTATUS ReplacePart(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                      void*) {
  damage::Touch(text, length);
  return out->AppendBytes("replacement text", 16);
}

KRVSTATUS KeepPart(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                   void*) {
  return out->AppendBytes(text, length);
}

// Offers every kind of part.
constexpr uint32_t kOfferAll = REWRITE_OFFER_FORMULA | REWRITE_OFFER_TEXT | REWRITE_OFFER_NAMES |
                               REWRITE_OFFER_SCRIPT | REWRITE_OFFER_OBJECT_CODE | REWRITE_OFFER_TEXT_LIST |
                               REWRITE_OFFER_JAVA;

class RecordDamage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }

  // Every operation of the record made from `bytes`.
  void Exercise(const Kind& kind, const Bytes& bytes) {
    const auto record = Make(kind.family, kind.signature, bytes);
    ASSERT_NE(record, nullptr);
    damage::Touch(record->GetData(), record->GetLength());
    for (uint32_t flags : {kOfferAll, kOfferAll | REWRITE_FIND_ONLY, kOfferAll | REWRITE_TRAILING_NUL}) {
      for (TextRewriteCallback callback : {ReplacePart, KeepPart}) {
        out_.SetUsed(0);
        CKRVLocationPath path;
        path.Push(7, "Main");
        record->Rewrite(flags, &out_, &path, callback, nullptr);
        damage::Touch(out_.GetData(), out_.GetUsed());
      }
    }
    out_.SetUsed(0);
    record->AppendTo(&out_);
    std::vector<uint16_t> newIds(STYLE_ID_TABLE_SIZE);
    for (uint32_t i = 0; i < STYLE_ID_TABLE_SIZE; ++i) newIds[i] = static_cast<uint16_t>(i + 1);
    uint16_t nextId = 300;
    record->RemapStyleIds(newIds.data(), &nextId);
    uint8_t faceMap[256];
    for (int i = 0; i < 256; ++i) faceMap[i] = static_cast<uint8_t>(255 - i);
    record->RemapFontIds(faceMap);
    record->Accept(nullptr);
    damage::Touch(record->GetData(), record->GetLength());
  }

  CKRVGrowBuffer out_;
  LogCapture log_;  // damaged records are reported to the host log
};

TEST_F(RecordDamage, EveryRecordClassSurvivesDamagedBytes) {
  const std::vector<Kind> kinds = KindsWithTheirOwnClass();
  ASSERT_GT(kinds.size(), 50u);
  for (const Kind& kind : kinds) {
    const Bytes valid = RecordOf(kind.signature, 40, "Subject");
    damage::ForEachTruncation(valid, [&](const Bytes& bytes) { Exercise(kind, bytes); });
    damage::ForEachMutation(valid, [&](const Bytes& bytes) { Exercise(kind, bytes); }, 40, 0, kind.signature);
  }
}

TEST_F(RecordDamage, DamagedButtonsAndFieldsSurvive) {
  // A button with its fixed part and caption; a field in the older layout, whose object
  // converts it, with a name and description behind the fixed part.
  const Kind button{TYPE_COMPOSITE, 0xFFAB};
  const Kind oldField{TYPE_COMPOSITE, 0xFF84};
  const Kind field{TYPE_COMPOSITE, 0xFF8A};
  const struct {
    Kind kind;
    Bytes valid;
  } cases[] = {
      {button, RecordOf(button.signature, OdsStructureLength(ODS_BUTTON) - RECORD_WORD_HEADER_SIZE, "Submit")},
      {oldField, RecordOf(oldField.signature, OdsStructureLength(ODS_OLD_FIELD) - RECORD_WORD_HEADER_SIZE,
                          "Subjecta description")},
      {field, RecordOf(field.signature, OdsStructureLength(ODS_FIELD) - RECORD_WORD_HEADER_SIZE, "Subject")},
  };
  for (const auto& c : cases)
    damage::ForEachDamage(c.valid, [&](const Bytes& bytes) { Exercise(c.kind, bytes); }, 600);
}

}  // namespace
