// Read-only streams over bytes in memory, the way image decoders are handed image data.
// The stream keeps its own copy of the bytes; the creator releases it.
#pragma once
#include "minwindef.h"
#include "winerror.h"

#ifndef __IStream_INTERFACE_DEFINED__
#define __IStream_INTERFACE_DEFINED__

// Seek origins.
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

// A reference-counted byte stream.
struct IStream {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) = 0;

 protected:
  ~IStream() = default;
};
typedef IStream* LPSTREAM;
#endif

// A new stream over a copy of the bytes, positioned at its start; null when out of memory.
IStream* SHCreateMemStream(const BYTE* bytes, UINT count);
