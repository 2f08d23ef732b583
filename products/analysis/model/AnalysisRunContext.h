// AnalysisRunContext: the state of one analysis run: the source and analysis databases, the
// type selection, the source's note set, the run's option bits, progress and user break, the
// node stack of the earlier analysis and the tree's root. Every node keeps a pointer to it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "core/string/KRVString.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "rivov/runtime.h"
#include "rivov/types.h"

class CKRVKeptSearch;
class CKRVNoteSet;
class CQORDDatabase;
class CQORDNode;
class CQORDObject;
class CQORDScriptChunk;
class CScriptChunkImpl;
struct AnalysisRunContext;

// Option bits of a run (the run options word).
enum : uint16_t {
  QORD_OPTION_FULL_ANALYSIS = 0x0001,
  QORD_OPTION_NO_USER_BREAK = 0x0002,
  QORD_OPTION_AUDIT_AFTERWARDS = 0x0004,
  QORD_OPTION_NO_ACL_ENTRIES = 0x0008,
  QORD_OPTION_NO_SCRIPT_CODE = 0x0010,  // no script object code, no script chunks
  QORD_OPTION_NO_DEPENDENCIES = 0x0020,
  QORD_OPTION_NO_ANALYSIS = 0x0040,
};

// Indent levels of the earlier analysis' entries the node stack holds (0 to 63); entries
// nested deeper are skipped with their descendants.
constexpr uint16_t QORD_NODE_STACK_DEPTH = 64;

// The design template name an analysis database carries.
constexpr const char* QORD_TEMPLATE_NAME = "QORDTemplate";

// The element writer: a design element's common items and its analysis from its open note.
typedef KRVSTATUS (*QordElementWriter)(CQORDObject* node, NOTEHANDLE designNote);
// The audit run after the analysis (option 0x0004), given the run's options.
typedef KRVSTATUS (*QordAuditRoutine)(AnalysisRunContext* context, uint16_t options);

// The writer the run uses unless told otherwise: CQORDObject::WriteCommonProperties.
KRVSTATUS WriteElementCommonProperties(CQORDObject* node, NOTEHANDLE designNote);
// The document writer of a script chunk node, given the chunk and its number in its list;
// by default CQORDScriptChunk::Analyze.
typedef KRVSTATUS (*QordChunkWriter)(CQORDScriptChunk* node, CScriptChunkImpl* chunk, int32_t sequence);
KRVSTATUS WriteScriptChunkDocument(CQORDScriptChunk* node, CScriptChunkImpl* chunk, int32_t sequence);

struct AnalysisRunContext {
  AnalysisRunContext();
  ~AnalysisRunContext();
  AnalysisRunContext(const AnalysisRunContext&) = delete;
  AnalysisRunContext& operator=(const AnalysisRunContext&) = delete;

  // The source's design notes searched once and its note set loaded from that search, both
  // kept for the run; the status of the search or the load. A caller that sets `noteSet`
  // itself instead leaves each run to search the source once on its own.
  KRVSTATUS LoadSourceNotes();
  // The search of the source's design the run's readers share (none: each searches).
  const CKRVKeptSearch* GetDesignSearch() const { return m_designSearch.get(); }

  // The run: the whole of it, the element factory, the earlier analysis and the visits.
  KRVSTATUS Execute(uint16_t runOptions);
  KRVSTATUS CreateNode(int32_t typeCode, std::unique_ptr<CQORDNode>* out);
  KRVSTATUS LoadExistingAnalysis(const char* templateName);
  KRVSTATUS BindExistingEntry(uint16_t indent, NOTEID noteId, const void* summary);
  KRVSTATUS VisitDesignNote(uint32_t flags, const void* match);
  KRVSTATUS VisitProfileDocument(const CKRVString& form, const CKRVString& user, NOTEID noteId);
  // The root becomes the context's (and `root` points to it).
  void SetRoot(std::unique_ptr<CQORDDatabase> node);

  DBHANDLE sourceDb = NULLHANDLE;
  DBHANDLE analysisDb = NULLHANDLE;
  const DesignTypeSelection* selection = nullptr;
  CKRVNoteSet* noteSet = nullptr;
  uint16_t options = 0;
  BreakRoutine breakRoutine = nullptr;  // none unless the run checks for a user break
  HUIVALUE progress = 0;                // the progress window, or none
  CQORDNode* nodeStack[QORD_NODE_STACK_DEPTH] = {};
  CQORDDatabase* root = nullptr;        // owned by the run
  bool aclEntriesWanted = true;         // the ACL analyzer writes one document per entry
  QordElementWriter elementWriter = WriteElementCommonProperties;
  QordChunkWriter chunkWriter = WriteScriptChunkDocument;
  QordAuditRoutine audit = nullptr;     // none: option 0x0004 audits nothing
  UnidSet auditIds;                     // the elements the scan met inside the selection
  DBHANDLE rulesDb = NULLHANDLE;        // the audit's rules, output (none: the rules database) and class
  DBHANDLE outputDb = NULLHANDLE;
  CKRVString filterClass;
  bool deepEntriesReported = false;
  int32_t passedOver = 0;               // damaged notes skipped and values read in part: incomplete

 private:
  KRVSTATUS Analyze();
  KRVSTATUS AnalyzeSteps();
  KRVSTATUS CheckEarlierAnalysis(KRVSTATUS loadStatus);
  KRVSTATUS AnalyzeDatabase();
  void AnalyzeAcl();
  KRVSTATUS ScanDesign();
  void ScanProfileDocuments();
  void SetProgressText(uint16_t kind, KRVSTATUS message);
  KRVSTATUS CheckUserBreak();
  bool IsPreselected(const UNID& unid, bool known, DesignElementKind kind) const;
  bool SkipUnchangedMatch(uint32_t flags, NOTEID noteId, const void* match, DesignElementKind kind);
  KRVSTATUS AnalyzeElement(NOTEID noteId, NOTEHANDLE note);
  KRVSTATUS UpdateElement(CQORDNode* node, NOTEID noteId, NOTEHANDLE note, int32_t typeCode);
  bool IsUnchanged(CQORDNode* node, uint32_t sequence, int32_t typeCode) const;
  void StackEntry(uint16_t indent, CQORDNode* node);
  // Design elements by heading and key (upper case): the scan's look-up, which would
  // otherwise compare every key of a heading per element.
  // Keys that spell no universal id are never looked up, so not indexed.
  void IndexElement(const CQORDNode* group, CQORDNode* node);
  CQORDNode* FindElement(const CQORDNode* group, const UNID& unid) const;
  KRVSTATUS LoadGroupHeading(int32_t typeCode, const CKRVString** heading);
  // The group node of a type below the root, or null while it has none.
  CQORDNode* FindGroup(int32_t typeCode);

  std::unique_ptr<CQORDDatabase> m_root;
  std::unique_ptr<CKRVKeptSearch> m_designSearch;
  std::unique_ptr<CKRVNoteSet> m_noteSet;
  std::vector<UnidSet::Key> m_scannedIds;  // the scan's audit ids, added to auditIds at its end
  // An element's heading and the universal id its key spells.
  struct ElementKey {
    const CQORDNode* group;
    uint64_t id[2];
    bool operator==(const ElementKey&) const = default;
  };
  struct ElementKeyHash {
    size_t operator()(const ElementKey& key) const {
      return std::hash<uint64_t>{}(key.id[0] ^ key.id[1] * 0x9E3779B97F4A7C15ull ^
                                   reinterpret_cast<uintptr_t>(key.group));
    }
  };
  static ElementKey KeyOf(const CQORDNode* group, const UNID& unid);
  std::unordered_map<ElementKey, CQORDNode*, ElementKeyHash> m_elements;
  std::map<int32_t, std::pair<KRVSTATUS, CKRVString>> m_headings;  // by type code
  std::map<int32_t, CQORDNode*> m_groups;                          // by type code
};
