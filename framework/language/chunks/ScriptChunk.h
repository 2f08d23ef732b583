// The script chunk tree of a RivovScript text: one module chunk and, below it, a chunk per
// class, type, procedure, external declaration, constant and variable, each with its name,
// declaration, source text and place. A tree is stored as chunk notes, one per chunk, each
// child's note a response to its parent's note.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

struct ParseNode;
class CScriptChunkImpl;

// Chunk types; stored in chunk notes, so the numbers are fixed.
enum ScriptChunkType : int32_t {
  CHUNK_CLASS = 0,
  CHUNK_TYPE = 1,
  CHUNK_SUB = 2,
  CHUNK_FUNCTION = 3,
  CHUNK_PROPERTY_GET = 4,
  CHUNK_PROPERTY_SET = 5,
  CHUNK_CONST = 6,
  CHUNK_DECLARE_SUB = 7,
  CHUNK_DECLARE_FUNCTION = 8,
  CHUNK_MODULE = 9,
  CHUNK_NOTE = 10,
  CHUNK_VARIABLE = 11,
  CHUNK_HEADER = 12,
  CHUNK_UNKNOWN = 13,
};

// Scopes; stored in chunk notes.
enum ScriptChunkScope : int32_t { CHUNK_SCOPE_PUBLIC = 0, CHUNK_SCOPE_PRIVATE = 1, CHUNK_SCOPE_STATIC = 2 };

// A separately allocated cell naming one chunk, made with the chunk and freed with it. Lists
// hold cells; whoever takes a cell out of a list destroys the chunk through it
// (DestroyChunkRef), which also frees the cell.
struct ChunkRef {
  CScriptChunkImpl* chunk = nullptr;
};
using ChunkRefList = std::vector<ChunkRef*>;
void DestroyChunkRef(ChunkRef* ref);

class CScriptChunkImpl {
 public:
  // A new chunk: texts empty, numbers 0. The parse-node form takes the lines and the start
  // offset from the node's first child (or the node itself).
  CScriptChunkImpl(ChunkRef* parent, int32_t chunkType);
  CScriptChunkImpl(ChunkRef* parent, const ParseNode* node, int32_t chunkType);
  CScriptChunkImpl(const CScriptChunkImpl&) = delete;
  CScriptChunkImpl& operator=(const CScriptChunkImpl&) = delete;

  // Chunk notes. Save writes this chunk and its subtree (the note is handed out open through
  // `out` when given, else closed); Load reads them into a fresh chunk. The first failing
  // platform status is returned.
  virtual KRVSTATUS Save(DBHANDLE db, NOTEHANDLE parentNote, NOTEHANDLE* out);
  virtual KRVSTATUS Load(DBHANDLE db, NOTEHANDLE note);
  // Destroys the subtree and frees the own cell (selfRef).
  virtual ~CScriptChunkImpl();

  // Reading.
  virtual void DoNothing() {}
  virtual CKRVString GetDecl() const { return decl; }
  virtual int32_t GetFirstLine() const { return firstLine; }
  virtual CKRVString GetDataType() const { return CKRVString(); }
  virtual int32_t GetType() const { return type; }
  virtual CKRVString GetBounds() const { return CKRVString(); }
  // One line per child: name, blank, bounds, " As ", data type.
  virtual std::vector<CKRVString> ListMembers() const;
  const char* GetScopeText() const;
  const char* GetTypeText() const;

  // Loads the responses of `note` that belong to `target` (parameters or the other children).
  KRVSTATUS LoadChildren(DBHANDLE db, NOTEHANDLE note, ChunkRefList& target, bool parametersWanted);

  int32_t type;
  CKRVString name;
  CKRVString decl;
  CKRVString body;
  int32_t firstLine = 0;
  int32_t lastLine = 0;
  int32_t sourceBegin = 0;
  int32_t sourceEnd = 0;
  int32_t scope = CHUNK_SCOPE_PUBLIC;
  ChunkRefList children;
  ChunkRef* parentRef;
  ChunkRef* selfRef;

 protected:
  // What a class adds to its note after the common items (and its further responses), and
  // reads back after the common items and children.
  virtual KRVSTATUS SaveOwnPart(DBHANDLE, NOTEHANDLE) { return 0; }
  virtual KRVSTATUS LoadOwnPart(DBHANDLE, NOTEHANDLE) { return 0; }
  virtual bool HasOwnPart() const { return true; }
};

class CClassChunk : public CScriptChunkImpl {
 public:
  using CScriptChunkImpl::CScriptChunkImpl;
  CKRVString GetDataType() const override { return baseClass; }
  CKRVString baseClass;

 protected:
  KRVSTATUS SaveOwnPart(DBHANDLE db, NOTEHANDLE note) override;
  KRVSTATUS LoadOwnPart(DBHANDLE db, NOTEHANDLE note) override;
};

class CConstantChunk : public CScriptChunkImpl {
 public:
  using CScriptChunkImpl::CScriptChunkImpl;
  CKRVString value;

 protected:
  KRVSTATUS SaveOwnPart(DBHANDLE db, NOTEHANDLE note) override;
  KRVSTATUS LoadOwnPart(DBHANDLE db, NOTEHANDLE note) override;
};

class CFunctionChunk : public CScriptChunkImpl {
 public:
  using CScriptChunkImpl::CScriptChunkImpl;
  ~CFunctionChunk() override;
  CKRVString GetDataType() const override { return returnType; }
  ChunkRefList parameters;
  CKRVString returnType;

 protected:
  KRVSTATUS SaveOwnPart(DBHANDLE db, NOTEHANDLE note) override;
  KRVSTATUS LoadOwnPart(DBHANDLE db, NOTEHANDLE note) override;
};

class CVariableChunk : public CScriptChunkImpl {
 public:
  explicit CVariableChunk(ChunkRef* parent) : CScriptChunkImpl(parent, CHUNK_VARIABLE) {}
  CVariableChunk(ChunkRef* parent, const ParseNode* node) : CScriptChunkImpl(parent, node, CHUNK_VARIABLE) {}
  CKRVString GetDataType() const override { return dataType; }
  CKRVString GetBounds() const override { return bounds; }
  uint8_t isParameter = 0;
  int32_t sectionLineNumber = 0;
  CKRVString bounds;  // in memory only
  CKRVString dataType;

 protected:
  KRVSTATUS SaveOwnPart(DBHANDLE db, NOTEHANDLE note) override;
  KRVSTATUS LoadOwnPart(DBHANDLE db, NOTEHANDLE note) override;
};

class CModuleChunk : public CScriptChunkImpl {
 public:
  CModuleChunk() : CScriptChunkImpl(nullptr, CHUNK_MODULE) {}
  explicit CModuleChunk(ChunkRef* parent) : CScriptChunkImpl(parent, CHUNK_MODULE) {}
  CKRVString itemName;
  std::vector<CKRVString> usedLibs;
  std::vector<CKRVString> options;   // in memory only
  std::vector<CKRVString> includes;  // in memory only
  std::vector<CKRVString> lsxNames;  // in memory only

 protected:
  KRVSTATUS SaveOwnPart(DBHANDLE db, NOTEHANDLE note) override;
  KRVSTATUS LoadOwnPart(DBHANDLE db, NOTEHANDLE note) override;
};

class CNoteChunk : public CScriptChunkImpl {
 public:
  explicit CNoteChunk(ChunkRef* parent) : CScriptChunkImpl(parent, CHUNK_NOTE) {}

 protected:
  bool HasOwnPart() const override { return false; }
};

// The root the analysis builds when it wants no module: the chunks below it are the same.
class CUnknownChunk : public CScriptChunkImpl {
 public:
  CUnknownChunk() : CScriptChunkImpl(nullptr, CHUNK_UNKNOWN) {}

 protected:
  bool HasOwnPart() const override { return false; }
};

// The chunk of a stored type (types 12, 13 and unknown ones make none).
std::unique_ptr<CScriptChunkImpl> CreateChunkForType(ChunkRef* parent, int32_t chunkType);
// Whether chunks of the type are procedures (subs, functions, properties, declared ones),
// made as CFunctionChunk.
bool IsProcedureChunkType(int32_t chunkType);
