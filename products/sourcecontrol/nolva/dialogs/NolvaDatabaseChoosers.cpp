/*
 * Narrows the framework's database chooser to folders and to databases whose design template name
 * equals one expected name. The base constructor settles that name once, from the settings or a
 * built-in default, and ShowEntry then compares the entries with it. The two concrete dialogs just
 * supply a settings key, a default name and a caption.
 */
#include "nolva/dialogs/NolvaDatabaseChoosers.h"

#include <cstring>

#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "engine/config/ConfigLocation.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

// The settings naming the templates, and the names the suite's templates carry.
constexpr char LOG_TEMPLATE_KEY[] = "NOLVALogTemplateName";
constexpr char LOG_TEMPLATE_NAME[] = "NOLVALog";
constexpr char CONFIG_TEMPLATE_KEY[] = "NOLVAConfigTemplateName";
constexpr char CONFIG_TEMPLATE_NAME[] = "NOLVAConfig";

}  // namespace

CNOLVATemplateChooser::CNOLVATemplateChooser(const char* templateKey, const char* defaultTemplate, KRVSTATUS caption) {
  // A key that is present but blank also falls back to the default, since an empty name would
  // match databases that carry no template name.
  if (!ReadIniString(NOLVA_SETTINGS_SECTION, templateKey, &m_templateName) || m_templateName.IsEmpty())
    m_templateName = CKRVString(defaultTemplate);
  LoadMessageString(caption, &Title);
}

bool CNOLVATemplateChooser::ShowEntry(const DbDirectoryEntry& entry) {
  if (!CINAPOpenFileDialog::ShowEntry(entry)) return false;
  switch (entry.Kind) {
    case DB_ENTRY_DIRECTORY:
    case DB_ENTRY_PARENT:
      return true;
    case DB_ENTRY_DATABASE:
      return std::strcmp(entry.DesignTemplateName.GetText(), m_templateName.GetText()) == 0;
    default:
      return false;
  }
}

CNOLVAOpenLogDialog::CNOLVAOpenLogDialog()
    : CNOLVATemplateChooser(LOG_TEMPLATE_KEY, LOG_TEMPLATE_NAME, MSG_NOLVA_SELECT_LOG_DB) {}

CNOLVAOpenConfigDialog::CNOLVAOpenConfigDialog()
    : CNOLVATemplateChooser(CONFIG_TEMPLATE_KEY, CONFIG_TEMPLATE_NAME, MSG_NOLVA_SELECT_CONFIG_DB) {}
