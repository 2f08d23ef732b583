// CQORDNode: one node of the analysis tree, standing for one analysis document (the source
// database, a design element, a grouping heading or a part of an element). The tree is
// rebuilt from the analysis database at the start of a run, so that a run updates an
// earlier analysis in place; vanished elements end below "Deleted Items".
#pragma once
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "language/chunks/ScriptChunk.h"
#include "model/AnalysisRunContext.h"
#include "rivov/types.h"

struct CodePart;
struct BodyPartContext;
struct BodyPosition;
struct BodyText;
struct HideWhenEntry;
class CKRVCDRecord;
class CKRVFontList;

// One design reference collected for a node: three texts and a value.
struct DependencyEntry {
  CKRVString text1;
  CKRVString text2;
  CKRVString text3;
  uint32_t value = 0;
};

// Keys of the dependency map, ordered by their bytes.
struct DependencyKeyLess {
  bool operator()(const CKRVString& a, const CKRVString& b) const { return std::strcmp(a, b) < 0; }
};
typedef std::map<CKRVString, std::vector<DependencyEntry>, DependencyKeyLess> DependencyMap;

// Node type of grouping documents ($QORDType).
enum : int { QORD_TYPE_GROUP = 20 };

class CQORDNode {
 public:
  explicit CQORDNode(AnalysisRunContext* context) : m_context(context) {}
  CQORDNode(const CQORDNode&) = delete;
  CQORDNode& operator=(const CQORDNode&) = delete;

  // The node's operations, in their slot order.
  virtual ~CQORDNode() = default;
  virtual KRVSTATUS Bind(NOTEID noteId, const void* summary, AnalysisRunContext* context);
  virtual bool IsPureNode() const { return false; }
  virtual KRVSTATUS GetPath(CKRVString* out, bool includeSelf) const;
  virtual bool GetElementUnid(CKRVString* out) const;
  virtual bool IsDesignElement() const { return false; }
  virtual KRVSTATUS PurgeSubnodes(bool deleteOwnDocument);
  virtual KRVSTATUS Complete(int unused);

  // The tree. AddChild takes ownership and answers the child; FindChildByName answers
  // MSG_QORD_NODE_NOT_FOUND (out unchanged) when no key equals `name` ignoring case;
  // GetGroupNode makes the heading and its document when missing.
  CQORDNode* AddChild(std::unique_ptr<CQORDNode> child);
  KRVSTATUS FindChildByName(const char* name, CQORDNode** out) const;
  KRVSTATUS GetGroupNode(const char* name, CQORDNode** out);
  // A code part below the heading `group`, its document written by the code-part analyzer;
  // nothing (0) when the heading cannot be had. The status of the analyzer otherwise.
  KRVSTATUS AddFormula(const char* group, int32_t sequence, CodePart part, ORIGINATORID* originator);
  // The part makers of a form body's walk. Each finds or makes its heading below this node
  // (the element, or a layout region's node), makes the part node and has it write its
  // document. A counter is the walk's: its value numbers the part and it is incremented.
  // `originator` and `name` (each may be null) get the new document's id and the part's
  // name. A maker reading ahead leaves the position as BodyPosition says. Every maker
  // answers 0 or the status of the step that failed; the walk goes on either way.
  // Text, fields and links.
  KRVSTATUS AddStaticText(int32_t* counter, const CKRVCDRecord& text, const BodyPartContext& context,
                          bool passThruHtml);
  KRVSTATUS AddLayoutText(int32_t count, const CKRVCDRecord& layoutText, const CKRVCDRecord& text,
                          const BodyPartContext& context);
  KRVSTATUS AddField(int32_t* counter, const CKRVCDRecord& field, const CKRVCDRecord* extraField,
                     const CKRVCDRecord* extraField2, const CKRVCDRecord* embeddedControl,
                     const CKRVCDRecord* layoutField, const BodyPosition& position, const CKRVFontList& fonts,
                     const BodyPartContext& context, NOTEHANDLE designNote, ORIGINATORID* originator,
                     const CKRVCDRecord* resource);
  KRVSTATUS AddLink(const BodyPosition& position, int32_t* counter, const BodyPartContext& context,
                    ORIGINATORID* originator, BodyText* text, CKRVString* name);
  KRVSTATUS AddUrlLink(int32_t* counter, const CKRVString& url, const BodyPartContext& context,
                       ORIGINATORID* originator, CKRVString* name);
  // The hide-when formula part of a paragraph definition; the entry gets its text and id.
  KRVSTATUS AddHideWhenFormula(int32_t* counter, HideWhenEntry* entry);
  // Images: `layoutGraphic` places a graphic of a layout region, `hotspot` with `javaScript`
  // makes it a graphic button.
  KRVSTATUS AddImage(const BodyPosition& position, int32_t* counter, const CKRVCDRecord* layoutGraphic,
                     const CKRVCDRecord* hotspot, const BodyPartContext& context, ORIGINATORID* originator,
                     CKRVString* name, const CKRVString& javaScript);
  // Sections, layers and resources (`inlineRecord` may be null).
  KRVSTATUS AddSection(int32_t* counter, bool v4Section, const BodyPosition& position, const CKRVCDRecord& bar,
                       const CKRVFontList& fonts, const BodyPartContext& context);
  KRVSTATUS AddLayer(int32_t* counter, const BodyPosition& position, ORIGINATORID* originator);
  KRVSTATUS AddResource(int32_t* counter, const CKRVCDRecord& resource, const CKRVCDRecord* inlineRecord);
  // Buttons (version 3 and 4 hotspots; `layoutButton` may be null) and pop-ups; `data` is
  // the hotspot's data after its fixed part.
  KRVSTATUS AddButton(const BodyPosition& position, int32_t* counter, const CKRVCDRecord* layoutButton,
                      const CKRVCDRecord& hotspot, const BodyPartContext& context, ORIGINATORID* originator,
                      CKRVString* name, const CKRVFontList& fonts);
  KRVSTATUS AddV4Button(const BodyPosition& position, int32_t* counter, const CKRVCDRecord* layoutButton,
                        const CKRVCDRecord& hotspot, const BodyPartContext& context, ORIGINATORID* originator,
                        CKRVString* name, const CKRVFontList& fonts);
  KRVSTATUS AddPopup(int32_t* counter, const CKRVCDRecord& hotspot, std::span<const uint8_t> data,
                     const BodyPartContext& context, ORIGINATORID* originator, CKRVString* name);
  // Embedded elements and computed subforms (`resource`, `border` may be null).
  KRVSTATUS AddEmbeddedElement(const CKRVCDRecord& hotspot, std::span<const uint8_t> data,
                               const BodyPosition& position, int32_t* counter, const CKRVFontList& fonts,
                               const BodyPartContext& context, ORIGINATORID* originator,
                               const CKRVCDRecord* resource);
  KRVSTATUS AddEmbeddedNavigator(const CKRVCDRecord& hotspot, std::span<const uint8_t> data, int32_t* counter,
                                 const BodyPartContext& context, ORIGINATORID* originator,
                                 const CKRVCDRecord* resource, const CKRVCDRecord* border);
  KRVSTATUS AddComputedSubform(const CKRVCDRecord& hotspot, std::span<const uint8_t> data, int32_t* counter,
                               CKRVString* name, bool* hasImage, bool* computed, ORIGINATORID* originator);
  // Tables: the outermost table at the position with every table nested in it; on return
  // the position is on the record that closed it and *recordIndex (the walk's count of
  // records read) that record's index.
  KRVSTATUS AddTables(const BodyPosition& position, int32_t* recordIndex, int32_t* tableCounter,
                      const CKRVFontList& fonts);

  // Forgets the children but keeps their own documents (theirs below are deleted): answers
  // those documents' ids in order, for the caller to rewrite or delete.
  std::vector<NOTEID> ReleaseChildren();

  // Document items every node writes (the header fields and $REF).
  KRVSTATUS WriteHeaderFields(NOTEHANDLE note, bool includeSelf) const;
  KRVSTATUS WriteParentRef(NOTEHANDLE note, NOTEID parentNoteId) const;
  void GetParentDocUnid(CKRVString* out) const;

  // Script chunks below the node (nothing with QORD_OPTION_NO_SCRIPT_CODE): a text that
  // begins with the source marker, chunked with a module root when `firstPart`, and the
  // nodes of a chunk list, below the heading `heading` when one is given. Both answer 0.
  KRVSTATUS AddScriptChunks(const CKRVString& text, const char* heading, bool firstPart);
  // Every instance of a script item chunked, continuations joined to the part before.
  KRVSTATUS AddScriptFromItem(NOTEHANDLE designNote, const char* itemName);
  void AddChunkNodes(const ChunkRefList& chunks, const char* heading);

  // The end of a run: marking, and moving a vanished element below "Deleted Items".
  void MarkSeen();
  void MarkDeletedTree();
  KRVSTATUS MoveToDeletedItems();

  // Data.
  NOTEID GetNoteId() const { return m_noteId; }
  void SetNoteId(NOTEID noteId) { m_noteId = noteId; }
  const CKRVString& GetKey() const { return m_key; }
  void SetKey(const char* key) { m_key.AssignCString(key); }
  bool IsSeen() const { return m_seen; }
  void SetSeen() { m_seen = true; }
  bool IsMoved() const { return m_moved; }
  bool IsInScope() const { return m_inScope; }
  void SetInScope() { m_inScope = true; }
  int32_t GetTypeCode() const { return m_typeCode; }
  void SetTypeCode(int32_t typeCode) { m_typeCode = typeCode; }
  AnalysisRunContext* GetContext() const { return m_context; }
  CQORDNode* GetParent() const { return m_parent; }
  const CKRVString& GetDocUnid() const { return m_docUnid; }
  void SetDocUnid(const char* unid) { m_docUnid.AssignCString(unid); }
  const std::list<std::unique_ptr<CQORDNode>>& GetChildren() const { return m_children; }
  size_t GetChildCount() const { return m_children.size(); }
  DependencyMap& GetDependencies() { return m_dependencies; }

 protected:
  // The path of the parent (empty at the root), asked with its own component unless
  // `skipParentName`, and with self "\" and `component` after it.
  KRVSTATUS GetPathWith(CKRVString* out, bool includeSelf, const CKRVString& component,
                        bool skipParentName = false) const;
  // Purges every child, dropping those left without a document.
  void PurgeChildren();
  // Deletes the node's document; a failure is reported and the document kept.
  void DeleteOwnDocument();
  void CompleteChildren();
  void SetMoved() { m_moved = true; }

 private:
  NOTEID m_noteId = 0;
  CKRVString m_key;
  bool m_seen = false;
  AnalysisRunContext* m_context;
  CQORDNode* m_parent = nullptr;
  CKRVString m_docUnid;
  std::list<std::unique_ptr<CQORDNode>> m_children;  // insertion order, constant-time append
  bool m_moved = false;
  bool m_inScope = false;
  DependencyMap m_dependencies;
  int32_t m_typeCode = 0;  // $QORDType of the document, set by the element factory

  KRVSTATUS MoveBelow(NOTEHANDLE note, CQORDNode* deletedItems);
};
