// The chain walk over the symbol table, guarded against links outside it and loops.
#include "objectcode/tables/SymbolWalker.h"

namespace {

// Walks linked symbol entries depth first, handing an entry to the visitor before whatever hangs
// below it. WalkChain follows one chain, VisitEntry gathers the fields, Hand calls the visitor and
// Descend starts the nested chains through WalkChain again. A false answer travels up through all
// of them and ends the walk, with m_stopped or m_broken recording why. Both flags, like the step
// count, last as long as the walker, so a fresh walk after either needs a new SymbolWalker.
bool IsProcedure(uint16_t kind) { return kind >= SYMBOL_FUNCTION && kind <= SYMBOL_PROPERTY; }
bool IsContainer(uint16_t kind) {
  return kind == SYMBOL_TYPE || kind == SYMBOL_CLASS || kind == SYMBOL_CONTAINER_EXTRA;
}

// Depth of nested chains, for the time one chain is walked.
class NestingLevel {
 public:
  // Undone by the destructor, so each early return from WalkChain restores the depth.
  explicit NestingLevel(uint32_t& depth) : m_depth(++depth) {}
  ~NestingLevel() { --m_depth; }
  bool TooDeep() const { return m_depth > SYMBOL_NESTING_MAX; }

 private:
  uint32_t& m_depth;
};

}  // namespace

bool SymbolWalker::Break() {
  m_broken = true;
  return false;
}

// The budget is shared by all chains of this walker and is not reset. It ends walks in which many
// entries lead to the same chains, which a per-chain set of seen identifiers does not notice.
bool SymbolWalker::Step() { return ++m_steps <= m_view.GetTableLength() || Break(); }

uint32_t SymbolWalker::Walk(uint32_t first, uint32_t parent, const Visitor& visit) {
  const uint32_t before = m_visited;
  if (!m_stopped && !m_broken) WalkChain(first, parent, visit);
  // m_visited runs on over several walks, so the difference gives this one's share, nested entries
  // included.
  return m_visited - before;
}

uint32_t SymbolWalker::WalkAll(const CHeader& header, const Visitor& visit) {
  uint32_t visited = 0;
  for (uint32_t root : kSymbolRoots) visited += Walk(header.GetWord(root), 0, visit);
  return visited;
}

bool SymbolWalker::WalkChain(uint32_t first, uint32_t parent, const Visitor& visit) {
  NestingLevel level(m_depth);
  // The top-level chain is level 1, so level 16 is still walked and level 17 breaks.
  if (level.TooDeep()) return Break();
  // Catches a loop within this chain; a loop that passes through nested chains ends at the depth
  // limit instead.
  std::set<uint32_t> seen;
  for (uint32_t identifier = first; identifier != 0;) {
    uint16_t kind = 0, next = 0;
    if (!Step() || !seen.insert(identifier).second) return Break();
    if (!m_view.GetKind(identifier, &kind) || !m_view.GetNextIndex(identifier, &next)) return Break();
    // A skipped entry is not handed on, but its link is still followed.
    if (kind != SYMBOL_SKIPPED && !VisitEntry(identifier, kind, parent, next, visit)) return false;
    identifier = next;
  }
  return true;
}

bool SymbolWalker::VisitEntry(uint32_t identifier, uint16_t kind, uint32_t parent, uint16_t next,
                              const Visitor& visit) {
  // A type of -1 marks an entry that carries none.
  SymbolVisit entry{identifier, kind, parent, next, -1, 0, 0};
  bool read = true;
  if (kind == SYMBOL_CONSTANT) {
    uint16_t value = 0;
    read = m_view.Word(identifier, SYMBOL_FIELD_VALUE, &value);
    entry.type = value;
    // A constant is handed on without a name: 0xFFFF is the identifier that names no text, and its
    // value travels in the type field.
    entry.name = 0xFFFF;
  } else {
    if (kind == SYMBOL_VARIABLE || kind == SYMBOL_PARAMETER) {
      uint16_t type = 0;
      read = m_view.Word(identifier, SYMBOL_FIELD_TYPE, &type);
      entry.type = type;
    }
    // In kind 26 the word at offset 2 is the next link, so reading it as flags would be wrong; for
    // both kinds flags stay 0.
    if (kind != SYMBOL_USED_MODULE && kind != SYMBOL_LIBRARY_REFERENCE)
      read = read && m_view.Word(identifier, SYMBOL_FIELD_FLAGS, &entry.flags);
    read = read && m_view.GetNameIndex(identifier, &entry.name);
  }
  if (!read) return Break();
  return Hand(entry, visit) && Descend(entry, visit);
}

bool SymbolWalker::Hand(const SymbolVisit& entry, const Visitor& visit) {
  // Counted before the call, so the entry at which the visitor stops is included.
  ++m_visited;
  if (visit(entry)) return true;
  m_stopped = true;
  return false;
}

bool SymbolWalker::Descend(const SymbolVisit& entry, const Visitor& visit) {
  uint16_t first = 0;
  if (IsProcedure(entry.kind) && !(entry.flags & SYMBOL_FLAG_FOREIGN)) {
    uint16_t locals = 0;
    if (!m_view.Word(entry.identifier, SYMBOL_FIELD_LOCALS, &locals) ||
        !m_view.Word(entry.identifier, SYMBOL_FIELD_FIRST_MEMBER, &first))
      return Break();
    // Locals come before members, and both name the procedure as their parent.
    if (!WalkChain(locals, entry.identifier, visit) || !WalkChain(first, entry.identifier, visit)) return false;
    // Only an entry without the Set flag looks for a partner; a Set looking too would take
    // whatever follows it for one.
    if (entry.kind == SYMBOL_PROPERTY && !(entry.flags & SYMBOL_FLAG_PROPERTY_SET))
      return WalkPartner(entry.identifier, visit);
    return true;
  }
  if (!IsContainer(entry.kind)) return true;
  if (!m_view.GetFirstMemberIndex(entry.identifier, &first)) return Break();
  if (!WalkChain(first, entry.identifier, visit)) return false;
  return entry.kind != SYMBOL_CONTAINER_EXTRA || WalkExtras(entry.identifier, visit);
}

bool SymbolWalker::WalkPartner(uint32_t identifier, const Visitor& visit) {
  uint32_t partner = 0;
  uint16_t kind = 0;
  // Having no partner is normal, so a failed lookup or another kind ends quietly instead of
  // marking the walk broken.
  if (!m_view.GetFollowingIndex(identifier, SYMBOL_PARTNER_DISTANCE, &partner)) return true;
  if (!m_view.GetKind(partner, &kind) || kind != SYMBOL_PROPERTY) return true;
  // The partner may also be linked in the class's own member chain, in which case it is visited
  // twice.
  return WalkChain(partner, identifier, visit);
}

bool SymbolWalker::WalkExtras(uint32_t container, const Visitor& visit) {
  uint16_t extra = 0, chain = 0;
  if (!m_view.Word(container, SYMBOL_FIELD_EXTRA, &extra) || !m_view.Word(container, SYMBOL_FIELD_EXTRA_CHAIN, &chain))
    return Break();
  if (extra != 0) {
    SymbolVisit entry{extra, 0, container, 0, -1, 0, 0};
    uint16_t next = 0;
    if (!m_view.GetKind(extra, &entry.kind) || !m_view.GetNextIndex(extra, &next) ||
        !m_view.Word(extra, SYMBOL_FIELD_FLAGS, &entry.flags) || !m_view.GetNameIndex(extra, &entry.name))
      return Break();
    entry.next = next;
    if (!Hand(entry, visit)) return false;
  }
  uint16_t chainKind = 0;
  // The kind is read once, from the head, and reported for all entries of the chain.
  if (chain != 0 && !m_view.GetKind(chain, &chainKind)) return Break();
  std::set<uint32_t> seen;
  for (uint32_t identifier = chain; identifier != 0;) {
    uint16_t next = 0, name = 0;
    if (!Step() || !seen.insert(identifier).second) return Break();
    if (!m_view.Word(identifier, SYMBOL_FIELD_SHORT_NEXT, &next) ||
        !m_view.Word(identifier, SYMBOL_FIELD_SHORT_NAME, &name))
      return Break();
    // These entries hang under the extra entry when there is one, otherwise under the container,
    // and are not descended into.
    if (!Hand({identifier, chainKind, extra != 0 ? extra : container, next, 0, 0, name}, visit)) return false;
    identifier = next;
  }
  return true;
}
