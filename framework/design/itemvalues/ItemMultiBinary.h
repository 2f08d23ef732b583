// CKRVItemMultiBinary: one item written as several instances, each held as a raw-byte
// part. The item rewrite driver collects a value's rewritten pieces in one.
#pragma once
#include <memory>
#include <vector>

#include "design/itemvalues/ItemBinary.h"

class CKRVItemMultiBinary : public CKRVItemValue {
 public:
  // One part per call: the state names the next part and is null after the last.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;
  // Every part as one instance, in order; the first failure ends the writing.
  KRVSTATUS WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) override;
  uint16_t GetItemType() const override { return m_parts.empty() ? 0 : m_parts.front()->GetItemType(); }

  // The parts, owned.
  void AddPart(std::unique_ptr<CKRVItemBinary> part) { m_parts.push_back(std::move(part)); }
  void Clear() { m_parts.clear(); }
  size_t GetPartCount() const { return m_parts.size(); }
  uint32_t GetTotalLength() const;

 private:
  std::vector<std::unique_ptr<CKRVItemBinary>> m_parts;
};
