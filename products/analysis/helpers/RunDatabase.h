// The handle of a database a run opens, or makes for itself. One the run made is removed
// again when the run ends without keeping it, so that a run that fails leaves nothing
// under the name and a later run starts as the first did.
#pragma once
#include <string>

#include "core/handles/INAPHandle.h"

class CQordRunDatabase : public CINAPDbHandle {
 public:
  CQordRunDatabase() = default;
  // Closes the database; removes it when it was made and not kept.
  ~CQordRunDatabase() override;

  // The run made the database at `path`, whether or not it is open now.
  void MarkMade(const char* path) { m_madePath = path; }
  // What the run made stays.
  void Keep() { m_madePath.clear(); }

 private:
  std::string m_madePath;
};
