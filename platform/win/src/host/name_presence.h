// A kernel-object name's presence among the user's processes: a shared lock on the name's
// file in the user's runtime folder, held while this process has the object. The system
// drops the lock when the process ends, however it ends, so a killed holder lets go.
#pragma once
#include <memory>
#include <string_view>

#include "minwindef.h"

namespace win::detail {

class NamePresence {
 public:
  // Joins the name; `existed` tells whether some process held it already. Null with the
  // Windows error when the runtime folder or the name's file cannot be used.
  static std::unique_ptr<NamePresence> Join(std::u16string_view name, bool& existed, DWORD& error);
  // Whether any process holds the name.
  static bool Held(std::u16string_view name);

  ~NamePresence();
  NamePresence(const NamePresence&) = delete;
  NamePresence& operator=(const NamePresence&) = delete;

 private:
  explicit NamePresence(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace win::detail
