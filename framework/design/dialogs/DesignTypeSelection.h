// DesignTypeSelection: which design notes a search or an analysis takes, by design-element
// kind (one flag per kind) and one by one (a set of universal ids). Scripted callers give
// the kinds as a text of two-letter type codes ("FM-VI").
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// The kinds a selection has a flag for: every design-element kind, 0 to 44.
constexpr int32_t DESIGN_TYPE_FLAG_COUNT = DESIGN_KIND_PROPERTIES_FILE + 1;
// The framework's message for a type-code text that names an unknown code.
constexpr KRVSTATUS MSG_BAD_CONTEXT_FILTER = 67689;  // "There was an error in the context filter string."

// Universal ids ordered by their 16 bytes, compared unsigned, first byte most significant.
class UnidSet {
 public:
  using Key = std::array<uint8_t, 16>;
  using const_iterator = std::set<Key>::const_iterator;

  // The element holding the id, or end().
  const_iterator Find(const UNID& unid) const { return m_ids.find(KeyOf(unid)); }
  const_iterator begin() const { return m_ids.begin(); }
  const_iterator end() const { return m_ids.end(); }
  size_t size() const { return m_ids.size(); }
  bool Contains(const UNID& unid) const { return Find(unid) != end(); }

  // Changing: an id is held once; erasing an absent id changes nothing.
  void Insert(const UNID& unid);
  // Many ids at once: sorted first, each past the largest goes in at the end unsearched.
  void InsertMany(std::vector<Key> keys);
  void Erase(const UNID& unid) { m_ids.erase(KeyOf(unid)); }
  void Clear() { m_ids.clear(); }

  static Key KeyOf(const UNID& unid);

 private:
  std::set<Key> m_ids;
};

struct DesignTypeSelection {
  uint8_t typeFlags[DESIGN_TYPE_FLAG_COUNT] = {};  // 1: every note of the kind is taken
  UnidSet selectedIds;                             // single notes taken whatever their kind

  // Adds the id (once) or removes it; 0.
  KRVSTATUS SelectUnid(const UNID& unid, bool select);
  // Whether a design note of `kind` with `unid` is taken.
  bool Selects(DesignElementKind kind, const UNID& unid) const;
  // The default flags (every kind with a type code) and no single notes.
  void SetDefaults();
};

// A new selection with the default flags: 0, or MSG_OUT_OF_MEMORY with a null selection.
KRVSTATUS CreateDesignTypeSelection(std::unique_ptr<DesignTypeSelection>* out);
// Reads a text of type codes separated by "-" (case ignored): an empty text gives the
// defaults, "-*" and tokens starting with "*" select nothing. An unknown code answers
// MSG_BAD_CONTEXT_FILTER; the kinds of the codes before it stay selected.
KRVSTATUS ParseDesignTypeSelection(DesignTypeSelection* selection, const char* text);
