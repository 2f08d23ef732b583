// Which visited procedures a collection takes.
#include "objectcode/module/ProcedureCollector.h"

#include <algorithm>

#include "core/string/LmbcsText.h"
#include "objectcode/module/ScriptModule.h"

namespace {

// Decides whether each symbol the walk hands to Visit joins the caller's procedure list. Visit
// passes over entries that are not procedures, reads the container and start offset from the
// symbol table, then asks Selected, Listed and Taken in turn; KindOption turns the entry's kind
// into its option bit. A refusal does not stop the walk, since Visit returns true on every path.
uint32_t KindOption(uint16_t kind) {
  switch (kind) {
    case SYMBOL_FUNCTION: return COLLECT_FUNCTIONS;
    case SYMBOL_SUB: return COLLECT_SUBS;
    default: return COLLECT_PROPERTIES;
  }
}

bool SameExactText(const CKRVString& a, const CKRVString& b) {
  return SameText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()), COMPARE_TEXT_EXACT);
}

}  // namespace

// Tests just one of the two selecting bits, chosen by the alternate flag. COLLECT_REFERENCE_SCAN
// (0xEF) holds both 0x40 and 0x80, so in that scan the flag changes nothing.
bool ProcedureCollector::Selected(uint16_t flags) const {
  if (!(m_options & COLLECT_FOREIGN) && (flags & SYMBOL_FLAG_FOREIGN)) return false;
  return (m_options & ((flags & SYMBOL_FLAG_ALTERNATE) ? COLLECT_ALTERNATE : COLLECT_REGULAR)) != 0;
}

bool ProcedureCollector::Listed(uint32_t identifier) const {
  return std::any_of(m_target.begin(), m_target.end(),
                     [identifier](const ProcedureRecord& record) { return record.identifier == identifier; });
}

bool ProcedureCollector::Taken(const SymbolVisit& entry, uint32_t container, const CKRVString& formatted) const {
  if (!m_filter.IsEmpty() && !SameExactText(m_module.GetStringTable().GetNameAt(entry.name), m_filter)) return false;
  if (!(m_options & KindOption(entry.kind))) return false;
  if (container != 0) return (m_options & COLLECT_CONTAINED) != 0;
  // The formatted name carries its prefix, so a module-level property getter named INITIALIZE
  // arrives as GET_INITIALIZE and does not count as an event.
  return (m_options & COLLECT_EVENTS) || !CLSScriptModule::IsEventName(formatted);
}

bool ProcedureCollector::Visit(const SymbolVisit& entry) {
  if (entry.kind < SYMBOL_FUNCTION || entry.kind > SYMBOL_PROPERTY) return true;
  const CSymbolTableView view = m_module.GetSymbolView();
  uint16_t container = 0;
  uint32_t start = 0;
  view.Word(entry.identifier, SYMBOL_FIELD_CONTAINER, &container);
  if (!(entry.flags & SYMBOL_FLAG_FOREIGN)) view.Dword(entry.identifier, SYMBOL_FIELD_START, &start);
  const CKRVString formatted = m_module.GetProcedureName(entry.identifier, container, entry.flags);
  if (!Selected(entry.flags) || Listed(entry.identifier) || !Taken(entry, container, formatted)) return true;
  m_target.push_back(
      {entry.identifier, start, entry.name, container, entry.flags, m_module.GetTitle(), m_module.GetName()});
  return true;
}
