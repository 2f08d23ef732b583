// AUINode: what one node of a library-manager pane stands for (a kind header, a database,
// a design element, a group object or one action of an element's action bar): its text and
// attributes for drawing and sorting, the design note behind it, and its copy into another
// pane. The base serves databases and design elements; the database record and the
// element's node of the collection are borrowed, never owned.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "design/notesets/NoteSet.h"
#include "engine/copy/CopyOptions.h"

class CHOLBDatabase;

// What a node stands for.
enum AUIItemKind : uint32_t {
  AUI_ITEM_HEADER = 0,
  AUI_ITEM_ELEMENT = 1,  // a database when the node has no element
  AUI_ITEM_GROUP_OBJECT = 2,
  AUI_ITEM_ACTION = 3,
};

// GetText flags.
enum : uint32_t {
  AUI_TEXT_WITH_KIND = 0x1,   // the kind's label and a blank first
  AUI_TEXT_TITLE_ONLY = 0x2,  // the title without its aliases
};

// What CountInto adds to.
struct AUINodeCounts {
  int32_t elements = 0;
  int32_t groupObjects = 0;
  int32_t actions = 0;
};

class AUINode {
 public:
  // `element` is null for headers and databases.
  AUINode(CHOLBDatabase* database, uint32_t itemKind, CKRVNoteSetNode* element = nullptr);
  virtual ~AUINode() = default;
  AUINode(const AUINode&) = delete;
  AUINode& operator=(const AUINode&) = delete;

  // An element of the same title and kind in another database's collection.
  virtual bool FindInDatabase(CHOLBDatabase& database, NOTEID* id, CKRVNoteSetNode** found) const;

  // What the node is.
  virtual bool IsElement() const { return m_itemKind == AUI_ITEM_ELEMENT && m_element; }
  virtual bool IsGroupObject() const { return m_itemKind == AUI_ITEM_GROUP_OBJECT; }
  virtual bool IsAction() const { return m_itemKind == AUI_ITEM_ACTION; }
  virtual bool IsHeader() const { return m_itemKind == AUI_ITEM_HEADER; }
  virtual bool IsDatabase() const { return m_itemKind == AUI_ITEM_ELEMENT && !m_element; }
  virtual bool IsCopyable() const { return IsElement(); }
  virtual bool IsSingletonKind() const;
  // Adds the node to the counts of a selection; databases count as elements with `all`.
  virtual void CountInto(AUINodeCounts* counts, bool all) const;

  // The element's note (an action's too), opened on first use and shared by nested users;
  // each OpenNote is matched by a CloseNote.
  virtual KRVSTATUS OpenNote(NOTEHANDLE* note);
  virtual void CloseNote();

  // Reading. The kind and ids of an action are its element's.
  virtual DesignElementKind GetKind() const;
  virtual KRVSTATUS GetNoteIdAndUnid(NOTEID* id, uint8_t unid[16]) const;
  virtual void GetText(CKRVString* text, uint32_t flags) const;
  virtual void GetInheritedFrom(CKRVString* text) const;
  virtual void GetTemplateName(CKRVString* text) const;
  virtual void GetComment(CKRVString* text) const;
  virtual uint32_t GetEntryFlags() const;
  virtual void SetEntryFlags(uint32_t value, uint32_t mask);
  virtual bool IsInherited() const;
  virtual bool IsRefreshProhibited() const;

  // Changing. Reload answers STATUS_NOTE_DELETED for an element whose note is gone.
  virtual KRVSTATUS SetTitle(const CKRVString& text);
  virtual KRVSTATUS Reload();
  virtual KRVSTATUS Delete();
  virtual KRVSTATUS SetInheritedFrom(const CKRVString& name);
  virtual KRVSTATUS SetTemplateName(const CKRVString& name);

  // Copies the node into the target node's database (or element); MSG_ENTRY_NOT_FOUND
  // for a node that cannot be copied.
  virtual KRVSTATUS CopyTo(AUINode& target, CopyOptions& options);
  // The ids of the notes of the database that refer to the element.
  virtual KRVSTATUS GetReferrers(std::vector<NOTEID>* ids);

  CHOLBDatabase* GetDatabase() const { return m_database; }
  CKRVNoteSetNode* GetElement() const { return m_element; }
  uint32_t GetItemKind() const { return m_itemKind; }

 protected:
  CHOLBDatabase* m_database;
  uint32_t m_itemKind;
  CKRVNoteSetNode* m_element;

 private:
  std::vector<std::unique_ptr<CKRVEntryNote>> m_opened;
};
