// The front end's entry point, as the platform calls it when rivov.ini names this library
// for the syntax check of script modules.
#include <cstring>
#include <new>
#include <string>

#include "language/frontend/ScriptOutline.h"
#include "rivov/export.h"
#include "rivov/memory.h"
#include "rivov/script.h"
#include "rivov/status.h"

RIVOV_API STATUS LSFrontEndOutline(const char* source, uint32_t sourceLength, uint16_t firstLine, DHANDLE* outline,
                                   uint32_t* outlineLength) {
  if (!source || !outline || !outlineLength) return STATUS_ARGUMENT_INVALID;
  *outline = 0;
  *outlineLength = 0;
  std::string text;
  try {
    text = ScriptOutlineText({source, sourceLength}, firstLine);
  } catch (const std::bad_alloc&) {
    return STATUS_OUT_OF_MEMORY;
  }
  if (const STATUS status = MemAlloc(MEM_HANDED_TO_CALLER, static_cast<uint32_t>(text.size() + 1), outline))
    return status;
  auto* block = static_cast<char*>(MemLock(*outline));
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = '\0';
  MemUnlock(*outline);
  *outlineLength = static_cast<uint32_t>(text.size());
  return NOERROR;
}
