// The identity of a profiled procedure: module id and procedure id as the injected code
// reports them, ordered by the module id, then the procedure id (both unsigned).
#pragma once
#include <compare>
#include <cstdint>

struct FunctionKey {
  uint32_t first = 0;   // module id
  uint32_t second = 0;  // procedure id

  friend auto operator<=>(const FunctionKey&, const FunctionKey&) = default;
};
