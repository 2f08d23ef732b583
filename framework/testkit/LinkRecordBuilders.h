// Link-bearing rich-text records built by hand for the framework's and the products' tests:
// resource (link) records, the older link records with their three strings, image-map area
// blocks with their ID names and End records, and navigator shapes and actions.
#pragma once
#include <cstdint>
#include <string>

#include "RecordBuilder.h"

// A resource record (fixed part 26 bytes): the hints, then the prefix (a link index, an
// inline note link or a replica id) and the main part. `statedMain` overrides the main
// part's stated length.
inline std::string ResourceRecord(uint32_t flags, uint16_t type, uint16_t resourceClass, const std::string& main,
                                  const std::string& prefix = "", const std::string& serverHint = "",
                                  const std::string& fileHint = "", int statedMain = -1) {
  const auto mainLength = static_cast<uint16_t>(statedMain < 0 ? main.size() : static_cast<size_t>(statedMain));
  return WordRecord(0xFFF6, RecordBody()
                                .Dword(flags)
                                .Word(type)
                                .Word(resourceClass)
                                .Word(mainLength)
                                .Word(static_cast<uint16_t>(serverHint.size()))
                                .Word(static_cast<uint16_t>(fileHint.size()))
                                .Zeros(8)
                                .Text(serverHint + fileHint + prefix + main)
                                .AsText());
}

// The three NUL-terminated strings after an older link's fixed part.
inline std::string LinkStrings(const std::string& fileHint, const std::string& serverHint, const std::string& anchor) {
  return fileHint + '\0' + serverHint + '\0' + anchor + '\0';
}
// A link by index into the note's link table (0xFF91), and one carrying its 40-byte note link
// (0xFF92).
inline std::string Link2Record(uint16_t index, const std::string& strings) {
  return WordRecord(0xFF91, WordBytes(index) + strings);
}
inline std::string LinkExport2Record(const std::string& noteLink, const std::string& strings) {
  return WordRecord(0xFF92, noteLink + strings);
}

// An image-map area (0xFFF5), an ID name (0xFF7A, fixed part 26 bytes, the ID first after it;
// `statedLength` overrides the ID's stated length) and the End record naming the signature
// of the block it closes.
inline std::string AreaElementRecord() { return WordRecord(0xFFF5, std::string(26, '\0')); }
inline std::string IdNameRecord(const std::string& id, int statedLength = -1) {
  const auto length = static_cast<uint16_t>(statedLength < 0 ? id.size() : static_cast<size_t>(statedLength));
  return WordRecord(0xFF7A, RecordBody().Word(length).Zeros(20).Text(id).AsText());
}
inline std::string EndRecord(uint16_t closedSignature) {
  return ByteRecord(0xDE, WordBytes(0) + WordBytes(closedSignature));
}

// A navigator rectangle (0xB1, byte header, fixed part 78 bytes) with its name and label.
inline std::string ViewMapRectRecord(const std::string& name, const std::string& label) {
  RecordBody body;
  body.Zeros(16).Word(0).Word(static_cast<uint16_t>(name.size())).Word(static_cast<uint16_t>(label.size()));
  body.Zeros(76 - 22).Text(name + label);
  return ByteRecord(0xB1, body.AsText());
}
// A navigator action (fixed part 72 bytes): its type, the action string's stated length and
// the 40-byte note link at 20, the string after the fixed part.
inline std::string ViewMapActionRecord(uint16_t type, const std::string& text, const std::string& noteLink = "",
                                       uint16_t signature = 0xFFBA, int statedLength = -1) {
  const auto length = static_cast<uint16_t>(statedLength < 0 ? text.size() : static_cast<size_t>(statedLength));
  std::string link = noteLink;
  link.resize(40, '\0');
  RecordBody body;
  body.Zeros(8).Word(type).Word(length).Zeros(4).Text(link).Zeros(12).Text(text);
  return WordRecord(signature, body.AsText());
}
