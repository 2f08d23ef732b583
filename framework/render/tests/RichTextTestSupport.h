// Shared pieces of the writer's tests: a note in a fresh database of the test's own data
// directory, a writer on it, and the written items read back through the platform's record
// walk.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "render/writer/RichTextField.h"
#include "rivov/rivov.h"

// One record as the walk hands it out, and one item instance with its records.
struct WrittenRecord {
  uint16_t signature;
  std::string bytes;
  // The bytes after a fixed part of `fixedLength` bytes (a text record's text, ...).
  std::string Payload(size_t fixedLength) const { return bytes.substr(fixedLength); }
};
struct WrittenPiece {
  uint16_t flags = 0;
  uint16_t type = 0;
  uint32_t length = 0;  // without the type word
  STATUS walk = 0;
  std::vector<WrittenRecord> records;
};

class RichTextTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("report.nsf", "Report");
    ASSERT_NE(db_, NULLHANDLE);
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
    ASSERT_EQ(CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, note_, "Body", &writer_), 0u);
  }
  void TearDown() override {
    writer_.reset();
    if (note_) NoteClose(note_);
    if (db_) DbClose(db_);
  }

  // Every instance of the item, its records walked by the platform.
  std::vector<WrittenPiece> Pieces(const char* name) const {
    std::vector<WrittenPiece> pieces;
    BLOCKID item;
    uint16_t type = 0;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    const uint16_t nameLength = static_cast<uint16_t>(std::strlen(name));
    for (STATUS found = ItemInfo(note_, name, nameLength, &item, &type, &value, &length); found == NOERROR;
         found = ItemInfoNext(note_, item, name, nameLength, &item, &type, &value, &length)) {
      WrittenPiece piece;
      char itemName[64];
      uint16_t itemNameLength = 0;
      ItemQuery(note_, item, itemName, sizeof itemName, &itemNameLength, &piece.flags, nullptr, nullptr, nullptr);
      piece.type = type;
      piece.length = length - 2;
      if (type == TYPE_COMPOSITE) piece.walk = ItemValueScan(value, 0, length, Collect, &piece.records);
      pieces.push_back(std::move(piece));
    }
    return pieces;
  }

  // The bytes of every instance of the item after its type word.
  std::vector<std::string> Values(const char* name) const {
    std::vector<std::string> values;
    for (const auto& item : rivov::testkit::DumpItems(note_))
      if (item.name == name) values.emplace_back(item.value.begin() + 2, item.value.end());
    return values;
  }

  std::vector<WrittenRecord> Records() {
    EXPECT_EQ(writer_->AppendToNote(0), 0u);
    std::vector<WrittenRecord> records;
    for (const WrittenPiece& piece : Pieces("Body")) {
      EXPECT_EQ(piece.walk, NOERROR);
      records.insert(records.end(), piece.records.begin(), piece.records.end());
    }
    return records;
  }

  static std::vector<uint16_t> Signatures(const std::vector<WrittenRecord>& records) {
    std::vector<uint16_t> signatures;
    for (const WrittenRecord& record : records) signatures.push_back(record.signature);
    return signatures;
  }

  static uint16_t Word(const std::string& bytes, size_t offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
  }
  static uint32_t Long(const std::string& bytes, size_t offset) {
    return Word(bytes, offset) | static_cast<uint32_t>(Word(bytes, offset + 2)) << 16;
  }

  DBHANDLE db_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;
  std::unique_ptr<CKRVRichTextField> writer_;

 private:
  static STATUS Collect(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
    static_cast<std::vector<WrittenRecord>*>(context)->push_back(
        {signature, std::string(reinterpret_cast<const char*>(record), length)});
    return NOERROR;
  }
};
