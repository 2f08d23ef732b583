// Record bytes for the compare's tests: a record object made from built bytes, and a
// simple-action list (the builders are the framework's test kit).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "richtext/records/CDRecord.h"

inline std::unique_ptr<CKRVCDRecord> MakeRecord(uint16_t signature, const std::vector<uint8_t>& bytes) {
  return std::make_unique<CKRVCDRecord>(static_cast<int16_t>(signature), bytes.data(),
                                        static_cast<uint16_t>(bytes.size()));
}

// A simple-action list as hotspots and actions store it (its data type first), holding one
// delete action (its flags 5).
inline std::string DeleteActionList() {
  RecordBody list;
  list.Word(16).Byte(0x81).Byte(2).Byte(0x88).Byte(6).Dword(5);
  return std::string(list.Bytes().begin(), list.Bytes().end());
}
