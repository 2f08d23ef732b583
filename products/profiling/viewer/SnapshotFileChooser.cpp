/*
 * Runs a modal file dialog for opening or saving and turns the wide path it returns into the
 * program's own string type.
 */
#include "viewer/SnapshotFileChooser.h"

#include <string>

#include "afxdlgs.h"
#include "common/SamrelMessageIds.h"
#include "core/messages/WideMessage.h"
#include "core/string/WideText.h"
#include "rivov/environment.h"

namespace {

// Snapshot files in the file dialogs.
constexpr char16_t kSnapshotExtension[] = u"qvf";
constexpr char16_t kSnapshotName[] = u"report.qvf";
constexpr size_t kDataDirBuffer = 1024;

std::u16string DataDirectory() {
  char directory[kDataDirBuffer];
  return DataDirGet(directory, sizeof directory) ? TextToWideString(directory) : std::u16string();
}

}  // namespace

CKRVString ChooseSnapshotFile(bool open, CWnd* parent) {
  // Only opening demands an existing file; a save may name a new one.
  const DWORD flags = open ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST
                           : OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  const std::u16string filter = LoadMessageWide(MSG_SAMREL_FILE_FILTER);
  CFileDialog dialog(open ? TRUE : FALSE, kSnapshotExtension, kSnapshotName, flags, filter.c_str(), parent);
  // The dialog is given just the pointer to this text, so the string has to stay alive until
  // DoModal has returned.
  const std::u16string directory = DataDirectory();
  dialog.m_ofn.lpstrInitialDir = directory.c_str();
  if (dialog.DoModal() != IDOK) return CKRVString();
  return FromWideText(dialog.GetPathName());
}
