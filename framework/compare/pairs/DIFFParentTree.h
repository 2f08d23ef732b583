// CDIFFParentTree: the compare session as the holder of the pair tree. Each node of its
// tree holds one pair, which the tree deletes with the node; it asks the pair before the
// node expands or collapses, and brings pairs' states up to date after merges and matches.
#pragma once
#include <cstdint>
#include <map>

#include "afxcmn.h"
#include "compare/pairs/DIFFNode.h"
#include "core/handles/INAPHandle.h"
#include "core/string/KRVString.h"
#include "core/trees/ADesignerTree.h"

// Session flags the payloads' comparison passes on (as compare flags 2 and 4).
enum : uint32_t { SESSION_FLAG_COMPARE_100 = 0x100, SESSION_FLAG_COMPARE_200 = 0x200 };
// Session flags of the callers: no merging into the right or the left side, and the
// interactive entry's answer when something was merged.
enum : uint32_t {
  SESSION_FLAG_NO_MERGE_RIGHT = 0x400,
  SESSION_FLAG_NO_MERGE_LEFT = 0x800,
  SESSION_FLAG_REPORT_MERGED = 0x1000,
};

// Orders texts byte for byte, as the tool-tip cache keys are compared exactly.
struct ExactTextLess {
  bool operator()(const CKRVString& a, const CKRVString& b) const;
};

class CDIFFParentTree : public ADesignerTree {
 public:
  CDIFFParentTree();
  ~CDIFFParentTree() override;

  // The compare flags 2 and 4 of the session flags.
  uint32_t SessionCompareFlags() const;

  // Tree events: the node's pair decides; the pair goes with its node.
  BOOL OnItemExpanding(UINT action, TVITEMW* item) override;
  void OnDeleteNode(ATreeNode* node) override;

  // Deletes every descendant of the node (null: the root), deepest first.
  void DeleteChildren(ATreeNode* node);
  // Brings the states of two changed pairs and of their ancestors up to date; a pair whose
  // payloads both became missing leaves both visible trees and the session.
  void RefreshPairs(CDIFFNode* a, CDIFFNode* b, CTreeCtrl* leftTree, CTreeCtrl* rightTree, bool rebuild);

  uint32_t m_sessionFlags = 0;

  // ---- The compare session: one comparison of two notes ----
  // The hidden list box, and with `withHelp` the help database. Always 0.
  KRVSTATUS Initialize(bool withHelp);
  // The root pair of the two notes (either may be null, that side is then missing);
  // the flags are stored after it is inserted. 0, or STATUS_ARGUMENT_INVALID for two
  // null notes.
  KRVSTATUS BuildRootPair(NOTEHANDLE leftNote, NOTEHANDLE rightNote, uint32_t flags, const char* leftCaption,
                          const char* rightCaption);
  // A null caption takes the key of the root pair's payload of its side.
  void SetCaptions(const char* leftCaption, const char* rightCaption, CDIFFNode* rootPair);
  // Shows the pairs with the options loaded, then saves the filter set. Always 0.
  KRVSTATUS RunMainDialog();
  // Compares the notes behind two payloads in a nested session, or shows their details when
  // either has no database; the status of opening or closing the notes.
  KRVSTATUS OpenNotePairCompare(CDIFFNode* leftPair, CDIFFNodeData* left, CDIFFNode* rightPair, CDIFFNodeData* right);
  // A side's caption in a nested comparison: for a payload that opens a note comparison,
  // the ancestors' captions of that side in front, each followed by a backslash.
  void NestedCaption(const CDIFFNode* pair, bool leftSide, CKRVString* caption) const;
  // The root pair, or null.
  CDIFFNode* RootPair() { return PairOfNode(Root()->firstChild); }

  CKRVString m_leftCaption;
  CKRVString m_rightCaption;
  CKRVString m_viewName;        // data-document comparisons only
  CKRVString m_extraTexts[2];   // kept for the design compare application
  DBHANDLE m_leftDb = NULLHANDLE;   // not owned
  DBHANDLE m_rightDb = NULLHANDLE;  // not owned
  NOTEHANDLE m_rightNote = NULLHANDLE;  // the caller's
  NOTEHANDLE m_leftNote = NULLHANDLE;   // the caller's
  uint32_t m_dataDocumentCompare = 0;
  CINAPDbHandle m_helpDb;       // owned when opened here
  uint8_t m_merged = 0;         // set by every merge command that does not fail
  DBHANDLE m_helpOpenHandle = NULLHANDLE;
  KRVSTATUS m_helpOpenStatus = 0;  // 0 = the help database is open
  std::map<CKRVString, CKRVString, ExactTextLess> m_toolTips;  // help key -> tool-tip text

 private:
  enum class Refresh { Kept, Deleted, Rebuilt };
  Refresh RefreshPair(CDIFFNode* pair, CTreeCtrl* leftTree, CTreeCtrl* rightTree, bool rebuild);
};
