// The snapshot browser as its callers start it, in a process with the real snapshot hook:
// a design database with snapshots of two forms (one changed twice), a view and a deleted
// agent; the window run through the platform's driver host and read back through the tree
// control's messages.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "BrowserTreeReading.h"
#include "SnapshotHookFixture.h"
#include "afxdriver.h"

namespace tolmek_test {

// The library.
constexpr char kLibrary[] = "ndbtolmek";
// The file each version of the fixture's form Alpha attaches, and what it holds.
constexpr char kAlphaFile[] = "alpha.txt";
std::string AlphaFileContents(const std::string& version);

class BrowserTest : public SnapshotHookTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The suite's "Tolmek" section the test starts with.
  virtual std::string TolmekSection() const { return ""; }

  // The snapshots of the fixture: Alpha (v1, then v2; each version attaches the file
  // kAlphaFile anew, holding AlphaFileContents of the version), Beta, the view Main, the
  // deleted agent Nightly.
  void AddSnapshots();
  // Runs the browser on `path` through the driver host with `script` in its window.
  STATUS RunBrowser(const std::string& path, CScriptedDriver::DialogScript script);
  // A design note's "$Fields" ("<none>" when it does not open).
  std::string FieldsOf(NOTEID id) const;
  // Where pictures of the window go: the build's screenshots folder.
  std::string PictureFolder() const;

  CScriptedDriver m_driver;
  NOTEID m_alpha = 0, m_beta = 0, m_view = 0, m_agent = 0;
  uint32_t m_alphaFirstFile = 0;  // the object of Alpha's v1 attachment, gone since
  std::string m_agentUnid;  // kept from before its deletion
};

}  // namespace tolmek_test
