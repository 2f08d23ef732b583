// A flow of the library manager's driver script (driver/ScriptFlows.h) run as a user starts
// the library manager: krvrun in a process of its own, on a database of the data
// directory, with the driver named by $MFC_DRIVER_SCRIPT answering.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "scoped_data_dir.h"
#include "screenshots.h"
#include "tool_run.h"

// Where the flows put their pictures: the build's screenshot folder.
inline std::string FlowPictures() { return ScreenshotFolder().string(); }

struct KrvrunFlow {
  ToolRun run;
  bool reported = false;  // the script ran to its end
  std::string problems;   // what it found wrong
};

inline KrvrunFlow RunKrvrunFlow(const rivov::testkit::ScopedDataDir& data, const std::string& flow,
                                const std::string& database) {
  const std::string report = data.File(flow + ".report");
  const std::string environment = "QT_QPA_PLATFORM=offscreen MFC_DRIVER_SCRIPT='" + TestProgramFolder() +
                                  "/libholbkrvrunscript.so' HOLB_SCRIPT_FLOW='" + flow +
                                  "' HOLB_SCRIPT_REPORT='" + report + "' HOLB_SCRIPT_PICTURES='" +
                                  FlowPictures() + "'";
  KrvrunFlow result;
  result.run = RunTool("./krvrun ndbholb " + database, data.path(), data.File(flow + ".err"), environment);
  std::ifstream written(report);
  result.reported = written.good();
  result.problems.assign(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
  return result;
}

// The rivov tool on the data directory.
inline ToolRun RunRivov(const rivov::testkit::ScopedDataDir& data, const std::string& arguments) {
  return RunTool("./rivov " + arguments, data.path(), data.File("rivov.err"));
}
