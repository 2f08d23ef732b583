// A folder of its own in the system's temporary folder for one run: made under a unique
// name (never one that already exists), usable by its owner alone, and removed with
// whatever it holds when it goes.
#pragma once
#include <string>

class PrivateTempFolder {
 public:
  PrivateTempFolder() = default;
  ~PrivateTempFolder();
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

  // Makes the folder; false when no unique folder can be made.
  bool Create();
  // The path of `name` inside the folder (native form).
  std::string File(const std::string& name) const;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  std::u16string m_widePath;
};
