// The node data of a data-document comparison through a view: the view of one database
// (its collection open while the comparison lives), its category rows and its documents,
// paired by the text of the view's first text column and compared item by item.
#pragma once
#include <cstdint>
#include <memory>

#include "compare/nodes/DIFFNodeData.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/HostUICallback.h"
#include "rivov/collection.h"

// The session's progress window while the pair is built, shared by every node of the
// comparison; 0 once it is closed, so later expansions draw no progress.
using ProgressWindowRef = std::shared_ptr<HUIVALUE>;

// Owns an open view collection and closes it when it goes.
void ReleaseCollectionHandle(HCOLLECTION collection);
class CINAPCollectionHandle : public CINAPReleasingHandle<HCOLLECTION, ReleaseCollectionHandle> {
 public:
  using CINAPReleasingHandle::CINAPReleasingHandle;
};

// A category row (and the base of a document row): its place in the collection, from
// which its children are read.
class CDIFFDatCatNode : public CDIFFNodeData {
 public:
  CDIFFDatCatNode(CDIFFNodeData* parent, DBHANDLE db, HCOLLECTION collection, const COLLECTIONPOSITION& position,
                  NOTEID noteId, const CKRVString& key, const ProgressWindowRef& progress);

  // The rows directly below this one; keys from text values only.
  void BuildChildren(NodeDataList& children, int32_t mode) override;

 protected:
  HCOLLECTION m_collection;  // the view node's
  COLLECTIONPOSITION m_position;
  NOTEID m_noteId;
  ProgressWindowRef m_progress;
};

// A document row: compared by its items, and by its responses when both sides have some.
class CDIFFDatNoteNode : public CDIFFDatCatNode {
 public:
  CDIFFDatNoteNode(CDIFFNodeData* parent, DBHANDLE db, HCOLLECTION collection, const COLLECTIONPOSITION& position,
                   NOTEID noteId, const CKRVString& key, const ProgressWindowRef& progress, bool hasResponses);

  bool HasChildren() const override { return m_hasResponses; }
  bool OpensNoteCompare() const override { return true; }
  DesignElementKind GetDesignKind() const override { return m_designKind; }
  NOTEID GetNoteId() const override { return m_noteId; }
  // States start at 3; a document that cannot be opened is different on both. A first
  // open of a conflict document marks its kind and key once.
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;

 private:
  // Opens the document and marks a conflict; false when it cannot be opened.
  bool Open(CINAPNoteHandle& note);

  bool m_hasResponses;
  bool m_conflictMarked = false;
  DesignElementKind m_designKind = DESIGN_KIND_DOCUMENT;
};

// The view of one database: keyed by the view name, its collection opened at once.
class CDIFFDatViewNode : public CDIFFNodeData {
 public:
  CDIFFDatViewNode(DBHANDLE db, const CKRVString& viewName, const ProgressWindowRef& progress);

  DesignElementKind GetDesignKind() const override { return DESIGN_KIND_VIEW; }
  bool HasChildren() const override { return m_collection.handle != 0; }
  // The top rows of the view; keys from text, number or time values.
  void BuildChildren(NodeDataList& children, int32_t mode) override;

  NOTEID GetViewId() const { return m_viewId; }
  uint32_t GetEntryCount() const { return m_entryCount; }

 private:
  NOTEID m_viewId = 0;
  CINAPCollectionHandle m_collection;
  uint32_t m_entryCount = 0;
  ProgressWindowRef m_progress;
};
