// Helpers of the record rewrite tests: a record made from hand-built bytes, and a callback
// that notes each part it is offered and appends a replacement.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/RecordFactory.h"
#include "richtext/rewrite/DesignServices.h"

// The signature is the first word, or the first byte (0x00nn) of a byte-header record.
inline std::unique_ptr<CKRVCDRecord> MakeRecord(uint16_t family, const std::string& bytes) {
  const uint16_t word = GetWord(bytes, 0);
  const uint16_t signature = (word & 0xFF00) == 0xFF00 ? word : static_cast<uint16_t>(word & 0xFF);
  std::unique_ptr<CKRVCDRecord> record;
  CreateCDRecord(family, signature, bytes.data(), static_cast<uint16_t>(bytes.size()), &record);
  return record;
}

// What the callback saw of one part.
struct OfferedPart {
  int32_t kind;
  std::string text;
  uint32_t flags;
  std::string place;
};

inline OfferedPart DescribePart(int32_t kind, const void* text, uint16_t length, uint32_t flags,
                                const CKRVLocationPath* path) {
  OfferedPart part{kind, std::string(static_cast<const char*>(text), length), flags, ""};
  if (path) {
    char place[LOCATION_TEXT_BUFFER];
    path->Format(place);
    part.place = place;
  }
  return part;
}

// Replaces every part by `replacement` (the part itself when empty) and notes it.
struct PartRecorder {
  std::string replacement;
  std::vector<OfferedPart> parts;

  static KRVSTATUS Callback(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                            CKRVLocationPath* path, void* userData) {
    auto* self = static_cast<PartRecorder*>(userData);
    const OfferedPart part = DescribePart(kind, text, length, flags, path);
    self->parts.push_back(part);
    const std::string& bytes = self->replacement.empty() ? part.text : self->replacement;
    return out->AppendBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
};

// Installed as the reference adder, notes each reference a record names as its kind and
// "name@place"; records hand the list on, so the notes stand in for it.
struct ReferenceNotes {
  std::vector<std::pair<int32_t, std::string>> named;

  DesignReferenceList* AsList() { return reinterpret_cast<DesignReferenceList*>(this); }
  static void Add(int32_t kind, const char* name, uint16_t length, CKRVLocationPath* path, DesignReferenceList* list) {
    char place[LOCATION_TEXT_BUFFER];
    path->Format(place);
    reinterpret_cast<ReferenceNotes*>(list)->named.emplace_back(kind, std::string(name, length) + "@" + place);
  }
  static void Install() {
    DesignServices services;
    services.addReference = Add;
    InstallDesignServices(services);
  }
};
