// The design-note classes that are not form-like: views and folders, agents and web
// services, and the kinds whose items are walked by a short table. Classes of kinds that a
// later layer gives items of their own walk the common items for now.
#pragma once
#include "design/filedata/FileSourceWalk.h"
#include "design/notes/DesignNote.h"
#include "design/notes/OutlineNote.h"

// Views and folders.
class CKRVView : public CKRVDesignNote {
 public:
  using CKRVDesignNote::CKRVDesignNote;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
  // The collecting pass, the frameset of "$FrameInfo", the view of "$ThreadView", then the
  // records of "$V5ACTIONS" (their status; 0 without the item).
  KRVSTATUS CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                              DesignReferenceList* list) override;
  // "$Formula" rebuilt from its selection formula and the columns of "$ViewFormat";
  // MSG_UNEXPECTED_DATATYPE when either item holds another type of value.
  KRVSTATUS RebuildFormula();
};

// Agents; an agent whose "$AssistFlags" holds "P" has its own items found, never replaced.
class CKRVAgent : public CKRVDesignNote {
 public:
  using CKRVDesignNote::CKRVDesignNote;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
  KRVSTATUS CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                              DesignReferenceList* list) override;
};

class CKRVWebService : public CKRVAgent {
 public:
  using CKRVAgent::CKRVAgent;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
};

// The database icon note: the parts of its title, then the launch settings.
class CKRVIconNote : public CKRVDesignNote {
 public:
  using CKRVDesignNote::CKRVDesignNote;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
};

// A shared field: its name, body, scripts and the item of its own name.
class CKRVSharedField : public CKRVDesignNote {
 public:
  using CKRVDesignNote::CKRVDesignNote;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
};

// Classes that walk their own items and collect references beyond the collecting pass:
// shared columns and navigators (the records of their composites) and framesets (their
// frames and composite application).
#define KRV_COLLECTING_DESIGN_NOTE(name)                                                                       \
  class name : public CKRVDesignNote {                                                                         \
   public:                                                                                                     \
    using CKRVDesignNote::CKRVDesignNote;                                                                      \
    KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) \
        override;                                                                                              \
    KRVSTATUS CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,                      \
                                DesignReferenceList* list) override;                                           \
  };
KRV_COLLECTING_DESIGN_NOTE(CKRVSharedColumn)
KRV_COLLECTING_DESIGN_NOTE(CKRVNavigator)
KRV_COLLECTING_DESIGN_NOTE(CKRVFrameset)
#undef KRV_COLLECTING_DESIGN_NOTE

// Classes whose Rewrite is one table of items after (or, for some, instead of) the common
// items; their references are those of the collecting pass.
#define KRV_TABLE_DESIGN_NOTE(name)                                                                            \
  class name : public CKRVDesignNote {                                                                         \
   public:                                                                                                     \
    using CKRVDesignNote::CKRVDesignNote;                                                                      \
    KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) \
        override;                                                                                              \
  };
KRV_TABLE_DESIGN_NOTE(CKRVV3Macro)
KRV_TABLE_DESIGN_NOTE(CKRVHelpNote)
KRV_TABLE_DESIGN_NOTE(CKRVDbScript)
KRV_TABLE_DESIGN_NOTE(CKRVScriptLibrary)
KRV_TABLE_DESIGN_NOTE(CKRVWebServiceConsumer)
KRV_TABLE_DESIGN_NOTE(CKRVReplFormula)
KRV_TABLE_DESIGN_NOTE(CKRVDataConnection)
#undef KRV_TABLE_DESIGN_NOTE

// Kinds with the common items only: images, applets and file resources.
#define KRV_COMMON_DESIGN_NOTE(name, base) \
  class name : public base {               \
   public:                                 \
    using base::base;                      \
  };
KRV_COMMON_DESIGN_NOTE(CKRVImage, CKRVDesignNote)
KRV_COMMON_DESIGN_NOTE(CKRVApplet, CKRVDesignNote)
KRV_COMMON_DESIGN_NOTE(CKRVFileResource, CKRVDesignNote)
#undef KRV_COMMON_DESIGN_NOTE

// Elements stored as file data: the common items, then the file in "$FileData". XPages and
// custom controls rewrite their markup and take their references from it; Java source is
// only found.
class CKRVXPage : public CKRVDesignNote {
 public:
  using CKRVDesignNote::CKRVDesignNote;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
  KRVSTATUS CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                              DesignReferenceList* list) override;
};
class CKRVCustomControl : public CKRVXPage {
 public:
  using CKRVXPage::CKRVXPage;
};
class CKRVJavaFile : public CKRVDesignNote {
 public:
  using CKRVDesignNote::CKRVDesignNote;
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
};

// The other file-based elements: their file found (never replaced) under their detail kind.
class CKRVFileDataNote : public CKRVDesignNote {
 public:
  CKRVFileDataNote(NOTEHANDLE note, int32_t detailKind) : CKRVDesignNote(note), m_detailKind(detailKind) {}
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;

 private:
  int32_t m_detailKind;
};
#define KRV_FILE_DATA_NOTE(name, detailKind)                                  \
  class name : public CKRVFileDataNote {                                      \
   public:                                                                    \
    explicit name(NOTEHANDLE note) : CKRVFileDataNote(note, (detailKind)) {}  \
  };
KRV_FILE_DATA_NOTE(CKRVStyleSheet, DETAIL_CSS_SOURCE)
KRV_FILE_DATA_NOTE(CKRVTheme, DETAIL_THEME_SOURCE)
KRV_FILE_DATA_NOTE(CKRVCAComponent, DETAIL_COMPONENT_SOURCE)
KRV_FILE_DATA_NOTE(CKRVWiringProp, DETAIL_WIRING_SOURCE)
KRV_FILE_DATA_NOTE(CKRVCompositeApp, DETAIL_COMPOSITE_APP_SOURCE)
#undef KRV_FILE_DATA_NOTE
