// CPrivateTempFile: a file name in a new folder of the temporary directory that only this
// user can enter; the file and the folder go when the object does, whatever happened.
#pragma once
#include <string>

class CPrivateTempFile {
 public:
  // Makes the folder; `name` is the file's name inside it.
  explicit CPrivateTempFile(const char* name);
  ~CPrivateTempFile();
  CPrivateTempFile(const CPrivateTempFile&) = delete;
  CPrivateTempFile& operator=(const CPrivateTempFile&) = delete;

  // Whether the folder was made; the file's path (empty when not).
  bool IsReady() const { return !m_folder.empty(); }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_folder;
  std::string m_path;
};
