/*
 * Keeps one entry per template name, names differing only in case being the same, so a later Lend
 * or Own under a name replaces its entry and destroys a database that entry owned.
 */
#include "engine/sync/TemplateMap.h"

#include "core/string/LmbcsText.h"
#include "engine/history/HolbHistory.h"

bool CHolbTemplateMap::NameLess::operator()(const CKRVString& a, const CKRVString& b) const {
  return CompareText(a.GetText(), static_cast<uint32_t>(a.GetLength()), b.GetText(),
                     static_cast<uint32_t>(b.GetLength()), COMPARE_TEXT_NOCASE) < 0;
}

void CHolbTemplateMap::Lend(const CKRVString& name, CKRVNoteSet* collection) {
  m_templates[name] = Template{collection, nullptr};
}

void CHolbTemplateMap::Own(const CKRVString& name, std::unique_ptr<CHOLBDatabase> database, CKRVNoteSet* collection) {
  m_templates[name] = Template{collection, std::move(database)};
}

CKRVNoteSet* CHolbTemplateMap::Find(const CKRVString& name) const {
  const auto found = m_templates.find(name);
  return found == m_templates.end() ? nullptr : found->second.collection;
}

void CHolbTemplateMap::ClearCopiedMarks() {
  // Every collection is dereferenced unchecked, so Lend and Own must not be given a null one.
  for (auto& [name, entry] : m_templates)
    for (CKRVNoteSetNode& node : entry.collection->GetEntries()) node.entry->SelectionBits &= ~HOLB_ENTRY_COPIED;
}
