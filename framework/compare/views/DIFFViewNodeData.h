// The children of a view format item: the view-wide properties and one node per column.
// Neither keeps decoded state: each decodes the item value afresh from the parent's note
// whenever its lines are asked for, so that note must stay open while they live.
#pragma once
#include <cstdint>

#include "compare/nodes/DIFFItemNodeData.h"

// The comparison both share: the first line (the header version, the column heading) is
// never compared; any other difference, or a different line count, makes both states 4.
class CDIFFViewShareNodeData : public CDIFFItemNodeData {
 public:
  CDIFFViewShareNodeData(NOTEHANDLE note, const char* itemName, const CKRVString& key, int32_t share);

  const CKRVString& GetKey() const override { return m_shareKey; }
  void GetCaption(CKRVString& caption) const override { caption.Copy(m_shareKey); }
  bool HasChildren() const override { return false; }
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  // No lines when the item is no longer in the note.
  void GetPropertyLines(std::vector<const char*>& lines) override;

 private:
  CKRVString m_shareKey;
  int32_t m_share;
};

class CDIFFViewPropertiesNodeData : public CDIFFViewShareNodeData {
 public:
  CDIFFViewPropertiesNodeData(NOTEHANDLE note, const char* itemName);
};

class CDIFFViewColumnNodeData : public CDIFFViewShareNodeData {
 public:
  CDIFFViewColumnNodeData(NOTEHANDLE note, const char* itemName, uint16_t column, const CKRVString& key)
      : CDIFFViewShareNodeData(note, itemName, key, column) {}

  bool CanMatch() const override { return true; }
  int32_t GetKind() const override { return NODE_KIND_VIEW_COLUMN; }
};
