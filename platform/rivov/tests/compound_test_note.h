// A fixture with a database and an open new note in a fresh data directory, and a
// reader that walks every instance of a rich-text item back into records.
#pragma once
#include <string>
#include <vector>

#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/records.h"
#include "runtime_data_dir.h"

struct WalkedRecord {
  uint16_t signature;
  std::string bytes;  // the whole record, header first
};

class NoteFixture : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    ASSERT_EQ(DbCreateFile("test.nsf", DBCLASS_NOTEFILE, 0), NOERROR);
    ASSERT_EQ(DbOpenByPath("test.nsf", &db_), NOERROR);
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  }
  void TearDown() override {
    if (note_) NoteClose(note_);
    if (db_) DbClose(db_);
    DataDirTest::TearDown();
  }

  // Value lengths (type word included) of every instance of `name`.
  std::vector<uint32_t> InstanceLengths(const char* name, NOTEHANDLE note = NULLHANDLE) {
    note = note ? note : note_;
    std::vector<uint32_t> lengths;
    BLOCKID block;
    uint32_t length = 0;
    for (STATUS s = ItemInfo(note, name, static_cast<uint16_t>(strlen(name)), &block, nullptr, nullptr, &length);
         s == NOERROR;
         s = ItemInfoNext(note, block, name, static_cast<uint16_t>(strlen(name)), &block, nullptr, nullptr, &length))
      lengths.push_back(length);
    return lengths;
  }

  // The first record's signature of every instance of `name`.
  std::vector<uint16_t> FirstSignatures(const char* name) {
    std::vector<uint16_t> firsts;
    BLOCKID block;
    DHANDLE value;
    const auto name_length = static_cast<uint16_t>(strlen(name));
    for (STATUS s = ItemInfo(note_, name, name_length, &block, nullptr, &value, nullptr); s == NOERROR;
         s = ItemInfoNext(note_, block, name, name_length, &block, nullptr, &value, nullptr)) {
      const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
      firsts.push_back(static_cast<uint16_t>(bytes[3] == 0xFF ? 0xFF00 | bytes[2] : bytes[2]));
      MemUnlock(value);
    }
    return firsts;
  }

  // Every record of every instance of `name`, through ItemValueScan.
  std::vector<WalkedRecord> Walk(const char* name, NOTEHANDLE note = NULLHANDLE) {
    note = note ? note : note_;
    std::vector<WalkedRecord> records;
    BLOCKID block;
    DHANDLE value;
    uint32_t length = 0;
    const auto name_length = static_cast<uint16_t>(strlen(name));
    for (STATUS s = ItemInfo(note, name, name_length, &block, nullptr, &value, &length); s == NOERROR;
         s = ItemInfoNext(note, block, name, name_length, &block, nullptr, &value, &length))
      EXPECT_EQ(ItemValueScan(value, 0, length, Collect, &records), NOERROR);
    return records;
  }

  DBHANDLE db_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;

 private:
  static STATUS Collect(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
    static_cast<std::vector<WalkedRecord>*>(context)->push_back(
        {signature, std::string(reinterpret_cast<const char*>(record), length)});
    return NOERROR;
  }
};

inline uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}
inline uint32_t Long(const std::string& bytes, size_t at) {
  return Word(bytes, at) | uint32_t{Word(bytes, at + 2)} << 16;
}
