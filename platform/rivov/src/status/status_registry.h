// The platform's status texts: each area of the platform registers a table of its
// statuses and their texts; StatusTextLoad answers from all of them.
#pragma once
#include <cstdint>
#include <span>

namespace rivov {

struct StatusText {
  uint16_t code;     // low 14 bits of the status
  const char* text;  // the text StatusTextLoad returns
};

// Registers a table at load time; one per area, in the area's own source file.
class StatusTableRegistrar {
 public:
  explicit StatusTableRegistrar(std::span<const StatusText> table);
};

// The text of a status (bits 0x4000 and 0x8000 ignored), or nullptr when none is registered.
const char* FindStatusText(uint16_t status);

}  // namespace rivov

// Registers `table` (an array of StatusText) with the platform's status texts.
#define RIVOV_STATUS_TABLE(table) \
  static const ::rivov::StatusTableRegistrar table##_registrar{std::span<const ::rivov::StatusText>(table)}
