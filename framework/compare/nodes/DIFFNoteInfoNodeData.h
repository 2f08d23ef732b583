// CDIFFNoteInfoNodeData: the header information of a note (ids, class, times, flags,
// signature) as the first child of a note. Header differences count only in the exact
// state: once the filters apply they are not significant.
#pragma once
#include "compare/nodes/DIFFNodeData.h"

class CDIFFNoteInfoNodeData : public CDIFFNodeData {
 public:
  // The note stays its parent's.
  CDIFFNoteInfoNodeData(CDIFFNodeData* parent, NOTEID noteId, NOTEHANDLE note, DBHANDLE db);

  bool HasChildren() const override { return false; }
  int32_t GetKind() const override { return NODE_KIND_NOTE_INFO; }
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
  void GetTypePath(CKRVString& path) const override { path.SetCString("Design Note/Info"); }
  NOTEID GetNoteId() const override { return m_noteId; }

 private:
  NOTEID m_noteId = 0;
};

// The key of the note information (message "Note Information").
constexpr KRVSTATUS MSG_NOTE_INFORMATION = 71960;
