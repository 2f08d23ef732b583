// The titles of a database's design notes, read by one search and kept until the
// database's design changes, so finding a design note by name does not walk the
// database's notes each time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rivov/types.h"

namespace rivov::view {

struct DesignTitle {
  NOTEID id = 0;
  uint16_t note_class = 0;
  std::vector<std::string> names;  // every "|" alias of every entry of $TITLE, as stored
};

// The classes kept: every note that is not a plain document.
constexpr uint16_t kDesignTitleClasses = static_cast<uint16_t>(~NOTE_CLASS_DOCUMENT);

// The notes of `class_mask` in `db` with a text $TITLE, in note id order, read now.
STATUS ReadDesignTitles(DBHANDLE db, uint16_t class_mask, std::vector<DesignTitle>* titles);

// The same for kDesignTitleClasses, kept from an earlier read while the design is as it was.
STATUS CurrentDesignTitles(DBHANDLE db, std::shared_ptr<const std::vector<DesignTitle>>* titles);

}  // namespace rivov::view
