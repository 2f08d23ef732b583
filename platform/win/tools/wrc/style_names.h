// Names the resource compiler knows: window, dialog and control style constants with
// their Windows values, and the control keywords with their class and default styles.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace wrc {

std::optional<uint32_t> StyleValue(std::string_view name);

// Operand layout of a control keyword line.
enum class ControlForm {
  TextFirst,  // KEYWORD "text", id, x, y, cx, cy [, style [, exstyle]]
  IdFirst,    // KEYWORD id, x, y, cx, cy [, style [, exstyle]]
  Icon,       // ICON iconId, id, x, y [, cx, cy [, style [, exstyle]]]
  Generic,    // CONTROL "text", id, "class", style, x, y, cx, cy [, exstyle]
};

struct ControlKeyword {
  std::string_view keyword;
  std::string_view className;
  uint32_t defaultStyle;  // besides WS_CHILD | WS_VISIBLE, which every control has
  ControlForm form;
};

const ControlKeyword* FindControlKeyword(std::string_view keyword);

constexpr uint32_t kChildVisible = 0x40000000u | 0x10000000u;

}  // namespace wrc
