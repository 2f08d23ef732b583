// CDIFFNoteNodeData: the node data of one note (a design element or a document) on one
// side of a comparison. Its children are the note information and one item node data per
// item name; it opens the note when they are needed and closes it when the pair collapses.
// It also copies the whole note over the other side's or deletes it, asking source control
// first.
#pragma once
#include <cstdint>
#include <vector>

#include "compare/nodes/DIFFNodeData.h"

// True while an entry point that compares two notes runs: note pairs inserted meanwhile
// build their children at once and take their state from them.
extern uint8_t NoteCompareRunning;

class CDIFFNoteNodeData : public CDIFFNodeData {
 public:
  explicit CDIFFNoteNodeData(CDIFFNodeData* parent = nullptr) : CDIFFNodeData(parent) {}
  // Closes the note it opened itself.
  ~CDIFFNoteNodeData() override;

  // The node data of a note the caller holds open (never closed here): database, kind,
  // title as key and note id from the note.
  static std::unique_ptr<CDIFFNoteNodeData> ForOpenNote(DBHANDLE db, NOTEHANDLE note);
  // Opens the notes of those of `nodes` that are note node data without an open note, each
  // database's in one read, for pairs about to be compared; a note that does not open is
  // left for the node to open (and report) itself.
  static void OpenAhead(const std::vector<CDIFFNodeData*>& nodes);

  // What the pair asks of a note.
  bool ExpandsOnInsert() const override { return NoteCompareRunning != 0; }
  bool HasPreview() const override;
  bool HasDetails() const override { return HasPreview(); }
  // The preview editor of the note's design element (the caller deletes it); the status
  // of opening the note, of a kind without an editor, or of loading it.
  KRVSTATUS LoadDesignElement(CDC* dc, CKRVEditor** editor) override;
  bool CanMatch() const override { return true; }
  bool CanMerge() const override { return true; }
  int32_t GetKind() const override { return NODE_KIND_NOTE; }
  void ReleaseNote() override;
  // The note information and one child per item name (each "$FILE" item one child),
  // sorted by display text; a note that cannot be opened or scanned gives one error child.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  void GetTypePath(CKRVString& path) const override;
  void GetCaption(CKRVString& caption) const override;
  DesignElementKind GetDesignKind() const override { return m_designKind; }
  NOTEID GetNoteId() const override { return m_noteId; }
  NOTEHANDLE GetNoteHandle() const override { return m_openNote; }
  // A merge that got a new handle for the open note hands it here.
  void SetNoteHandle(NOTEHANDLE note) override;

  // Merging a whole note: copies this note over the target side, or deletes it. A refusal
  // of source control shows its message and answers 0 with nothing changed.
  KRVSTATUS MergeToOther(CDIFFNodeData* target, uint8_t mode) override;
  KRVSTATUS DeleteOnThisSide(int32_t unused) override;

  // Set by the creator.
  NOTEID m_noteId = 0;
  NOTEHANDLE m_givenNote = NULLHANDLE;  // the caller's, never closed here
  uint32_t m_editorFlags = 0;
  DesignElementKind m_designKind = DESIGN_KIND_NONE;

 private:
  // The open note, opened from the given note or by id when not open yet.
  KRVSTATUS OpenNote();
  NOTEHANDLE m_openNote = NULLHANDLE;
};
