// IKRVBodyRewriter: what a rewrite asks of the design editor attached to a location path.
// Under rewrite flag 0x400 a design note hands its body item to the editor's Save, which
// writes the body from the editor's own tree, passing every record through the same flags,
// path, callback and user data.
#pragma once
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"
#include "rivov/types.h"

class IKRVBodyRewriter {
 public:
  virtual ~IKRVBodyRewriter() = default;
  // 0, or the first failing status.
  virtual KRVSTATUS Save(NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                         void* userData) = 0;
};
