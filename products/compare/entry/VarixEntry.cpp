// The exports of the design compare application.

#include "core/messages/MessageText.h"
#include "core/messages/ModuleLanguage.h"
#include "report/ScriptedReport.h"
#include "win/api.h"

namespace {

KRVSTATUS RunExport(const char* firstPath, const char* secondPath, const char* reportPath, const char* title,
                    const char* viewName, const char* templateName, uint32_t flags) {
  SelectModuleMessageLanguage();
  ScriptedReportRequest request;
  request.firstPath = firstPath;
  request.secondPath = secondPath;
  request.reportPath = reportPath;
  request.title = title;
  request.viewName = viewName;
  request.templateName = templateName;
  request.flags = flags;
  return RunScriptedReport(request);
}

}  // namespace

extern "C" {

WIN_EXPORT KRVSTATUS DIFFReport(const char* firstPath, const char* secondPath, const char* reportPath,
                                const char* title, const char* templateName, const char* /*unused*/,
                                uint32_t flags) {
  return RunExport(firstPath, secondPath, reportPath, title, nullptr, templateName, flags);
}

WIN_EXPORT KRVSTATUS DIFFDataReport(const char* firstPath, const char* secondPath, const char* reportPath,
                                    const char* title, const char* viewName, const char* templateName,
                                    const char* /*unused*/, uint32_t flags) {
  return RunExport(firstPath, secondPath, reportPath, title, viewName ? viewName : "", templateName, flags);
}

WIN_EXPORT KRVSTATUS DIFFStringLoad(KRVSTATUS id, char* buffer, uint32_t size) {
  SelectModuleMessageLanguage();
  return LoadMessageText(id, buffer, size);
}

}  // extern "C"
