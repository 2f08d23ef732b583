// The detail items of a result document: what failed to load, which fields or keyword
// values differ, the checked link, or the conflict and its main document.
#pragma once
#include <memory>

#include "records/LinkCheckResult.h"
#include "records/NoteCheckContext.h"
#include "render/writer/RichTextField.h"

// Writes the result's detail and its "frptDetailType"; a conflict on a data document adds
// its link to `links` (made here when null). A kind without detail writes nothing.
void WriteResultDetail(NOTEHANDLE note, const LinkCheckResult& result, const NoteCheckContext& context,
                       std::unique_ptr<CKRVRichTextField>* links);
// A formula's text as a formula-coloured rich-text item; nothing when it cannot be built.
void WriteFormulaItem(NOTEHANDLE note, const char* itemName, const CKRVString& formula);
