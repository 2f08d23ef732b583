// Shared image resources named by the document's images, read from their design notes.
#include "render/document/DocCore.h"

KRVSTATUS CKRVRODocCore::ReadImageResource(const std::string&, KRVImageResource*) { return MSG_ENTRY_NOT_FOUND; }
