// What the process writes on standard error while an object of this class lives: the
// descriptor is sent to a temporary file and put back at the end.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <string>

class StandardErrorCapture {
 public:
  StandardErrorCapture() : m_file(std::tmpfile()) {
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    if (m_file) dup2(fileno(m_file), STDERR_FILENO);
  }
  ~StandardErrorCapture() {
    Restore();
    if (m_file) std::fclose(m_file);
  }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // Ends the capture and answers what was written.
  std::string Text() {
    Restore();
    std::string text;
    if (!m_file) return text;
    std::rewind(m_file);
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;) text.append(buffer, read);
    return text;
  }

 private:
  void Restore() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
  }

  std::FILE* m_file;
  int m_saved = -1;
};
