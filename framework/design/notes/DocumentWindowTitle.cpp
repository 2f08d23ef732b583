// Window titles of notes: the form's "$WindowTitle" formula computed over the note.
#include "design/notes/DocumentWindowTitle.h"

#include <cstring>
#include <memory>

#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "design/notesets/NoteSet.h"
#include "rivov/formula.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/value.h"

namespace {

constexpr char FORM_ITEM[] = "Form";
constexpr char WINDOW_TITLE_ITEM[] = "$WindowTitle";

// `text` cut at a whole character to at most `bytes` bytes.
void KeepWholeChars(CKRVString* text, uint32_t bytes) {
  if (text->GetLength() <= bytes) return;
  text->Assign(text->GetText(), WholeCharBytes(text->GetText(), bytes, nullptr));
}

// The text of a computed value block (type word first, as the platform renders it whole);
// empty when it has none.
CKRVString ValueText(const uint8_t* block, uint32_t length) {
  // One byte over the limit shows a text that goes on, which is then cut on a character.
  char text[COMPUTED_TITLE_MAX_BYTES + 2] = {};
  uint16_t type = 0;
  uint32_t textLength = 0;
  if (length < sizeof type) return CKRVString();
  std::memcpy(&type, block, sizeof type);
  ValueToText(type, block, length, nullptr, text, sizeof text, &textLength);
  CKRVString result(text, textLength);
  KeepWholeChars(&result, COMPUTED_TITLE_MAX_BYTES);
  return result;
}

// The form's "$WindowTitle" formula computed over the note, as text; empty when the form
// has none or it does not compute.
CKRVString ComputeTitle(NOTEHANDLE form, NOTEHANDLE note) {
  uint16_t type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t valueLength = 0;
  if (ItemInfo(form, WINDOW_TITLE_ITEM, sizeof WINDOW_TITLE_ITEM - 1, nullptr, &type, &value, &valueLength) ||
      type != TYPE_FORMULA || valueLength <= sizeof type || valueLength - sizeof type > 0xFFFF) {
    return CKRVString();
  }
  const auto* formula = static_cast<const uint8_t*>(MemLock(value)) + sizeof type;
  HCOMPUTE compute = 0;
  STATUS status = ComputeStart(0, formula, static_cast<uint16_t>(valueLength - sizeof type), &compute);
  MemUnlock(value);
  if (status) return CKRVString();
  DHANDLE result = NULLHANDLE;
  uint32_t resultLength = 0;
  status = ComputeEvaluate(compute, note, &result, &resultLength, nullptr);
  ComputeStop(compute);
  if (status || !result) return CKRVString();
  CKRVString text = ValueText(static_cast<const uint8_t*>(MemLock(result)), resultLength);
  MemUnlock(result);
  MemFree(result);
  return text;
}

// "Untitled", a blank and the form's name.
void UntitledForm(const CKRVString& formName, CKRVString* caption) {
  CKRVString untitled;
  LoadMessageString(MSG_UNTITLED, &untitled);
  caption->AssignConcat(untitled.GetText(), " ");
  caption->Append(formName);
  KeepWholeChars(caption, WINDOW_TITLE_MAX - 1);
}

// The form named `formName`: from the set, else among the database's forms (read into a
// set of their own only on a miss). A null node when neither has it.
CKRVNoteSetNode* FindForm(DBHANDLE database, const CKRVNoteSet& designs, const char* formName,
                          std::unique_ptr<CKRVNoteSet>* databaseForms) {
  CKRVNoteSetNode* form = nullptr;
  if (designs.FindByName(formName, DESIGN_KIND_FORM, nullptr, &form) == 0 && form) return form;
  if (CKRVNoteSet::Create(database, NOTESET_BY_SEARCH, databaseForms)) return nullptr;
  form = nullptr;
  if ((*databaseForms)->FindByName(formName, DESIGN_KIND_FORM, nullptr, &form)) return nullptr;
  return form;
}

}  // namespace

void GetDocumentWindowTitle(DBHANDLE database, const CKRVNoteSet& designs, NOTEHANDLE note, NOTEID noteId,
                            CKRVString* caption) {
  CKRVString formName;
  if (ReadTextItem(note, FORM_ITEM, formName)) {
    LoadMessageString(MSG_UNTITLED, caption);
    return;
  }
  std::unique_ptr<CKRVNoteSet> databaseForms;
  CKRVNoteSetNode* form = FindForm(database, designs, formName.GetText(), &databaseForms);
  if (!form) {
    UntitledForm(formName, caption);
    return;
  }
  CKRVEntryNote formNote(database, form->entry.get());
  const CKRVString computed = formNote.GetStatus() ? CKRVString() : ComputeTitle(formNote.GetNote(), note);
  if (computed.IsEmpty()) {
    UntitledForm(formName, caption);
    return;
  }
  char title[WINDOW_TITLE_MAX] = {};
  if (WindowTitleFinish(computed.GetText(), static_cast<uint16_t>(computed.GetLength()), noteId, title, sizeof title)) {
    title[0] = '\0';
  }
  caption->AssignCString(title);
}
