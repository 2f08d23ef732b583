// A list of raw-byte parts delivered and written one instance each.
#include "design/itemvalues/ItemMultiBinary.h"

KRVSTATUS CKRVItemMultiBinary::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                       TextRewriteCallback callback, void* userData, void** state) {
  // The state is the address of the next part's slot; nothing is allocated for it.
  auto* next = static_cast<std::unique_ptr<CKRVItemBinary>*>(*state);
  if (!next) {
    if (m_parts.empty()) return 0;
    next = m_parts.data();
  }
  std::unique_ptr<CKRVItemBinary>* following = next + 1;
  *state = following == m_parts.data() + m_parts.size() ? nullptr : following;
  void* partState = nullptr;
  return (*next)->Rewrite(flags, out, path, callback, userData, &partState);
}

KRVSTATUS CKRVItemMultiBinary::WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) {
  for (const auto& part : m_parts) {
    if (KRVSTATUS status = part->WriteToNote(note, itemName, itemFlags)) return status;
  }
  return 0;
}

uint32_t CKRVItemMultiBinary::GetTotalLength() const {
  uint32_t total = 0;
  for (const auto& part : m_parts) total += part->GetLength();
  return total;
}
