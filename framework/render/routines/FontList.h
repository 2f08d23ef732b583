// CKRVFontList: the face table of a document's $Fonts item. Font ids name faces 5 and up by
// their entry here; the font routine turns an entry into a face name and a family.
#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

class CKRVItemValue;

// A face name holds at most this many characters (the stored face entry's name field).
enum : size_t { FONT_LIST_NAME_SIZE = 32 };

struct KRVFontFace {
  uint8_t faceId = 0;
  uint8_t family = 0;
  char name[FONT_LIST_NAME_SIZE + 1] = {};  // NUL-padded
};

class CKRVFontList {
 public:
  // Filling: from an item value (a text list, or the first font-table record of rich
  // text; MSG_UNEXPECTED_DATATYPE for anything else, the list left empty), or from the
  // texts of a text list taken three at a time (face id, family, name); a group with an
  // empty name, or an incomplete last group, adds nothing.
  KRVSTATUS Load(const CKRVItemValue* value);
  void LoadText(const std::vector<CKRVString>& texts);
  void Clear() { m_faces.clear(); }

  // Reading: the entry of a face id, or null.
  const KRVFontFace* Find(uint8_t faceId) const;
  size_t GetCount() const { return m_faces.size(); }
  const std::list<KRVFontFace>& GetFaces() const { return m_faces; }

 private:
  std::list<KRVFontFace> m_faces;

  void Add(uint8_t faceId, uint8_t family, const char* name, size_t nameLength);
  KRVSTATUS LoadFontTable(const class CKRVCDRecord& record);
};
