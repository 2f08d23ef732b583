// SymbolWalker: walks the symbol chains from the module header's roots, descending into
// procedures (locals and members), containers and their extra chains, and hands each entry
// to a visitor. A link outside the table, a chain coming back on itself or nesting deeper
// than any module does ends the walk and marks it broken.
#pragma once
#include <cstdint>
#include <functional>
#include <set>

#include "objectcode/sections/Section.h"
#include "objectcode/tables/SymbolTable.h"

// Header bytes holding the heads of the top-level chains.
inline constexpr uint32_t kSymbolRoots[] = {30, 32, 36, 64, 124, 184, 244};
// Deepest nesting walked: container, procedure, its locals and members, with room to spare.
enum : uint32_t { SYMBOL_NESTING_MAX = 16 };

// One entry as the walk hands it on.
struct SymbolVisit {
  uint32_t identifier = 0;
  uint16_t kind = 0;
  uint32_t parent = 0;
  uint32_t next = 0;
  int32_t type = -1;
  uint16_t flags = 0;
  uint16_t name = 0;
};

class SymbolWalker {
 public:
  // Answers false to end the whole walk.
  using Visitor = std::function<bool(const SymbolVisit&)>;

  explicit SymbolWalker(const CSymbolTableView& view) : m_view(view) {}

  // The entries visited from `first` (nested walks included), or from every header root.
  uint32_t Walk(uint32_t first, uint32_t parent, const Visitor& visit);
  uint32_t WalkAll(const CHeader& header, const Visitor& visit);
  // Whether a walk met a broken chain; the visits up to it were made.
  bool IsBroken() const { return m_broken; }

 private:
  // Each answers false once the walk is to end (stopped by the visitor, or broken).
  bool WalkChain(uint32_t first, uint32_t parent, const Visitor& visit);
  bool VisitEntry(uint32_t identifier, uint16_t kind, uint32_t parent, uint16_t next, const Visitor& visit);
  bool Hand(const SymbolVisit& entry, const Visitor& visit);
  bool Descend(const SymbolVisit& entry, const Visitor& visit);
  bool WalkPartner(uint32_t identifier, const Visitor& visit);
  bool WalkExtras(uint32_t container, const Visitor& visit);
  // Counts a step through a chain; false once the walk took more steps than the table has bytes.
  bool Step();
  bool Break();

  const CSymbolTableView& m_view;
  uint32_t m_visited = 0;
  uint32_t m_steps = 0;
  uint32_t m_depth = 0;
  bool m_broken = false;
  bool m_stopped = false;
};
