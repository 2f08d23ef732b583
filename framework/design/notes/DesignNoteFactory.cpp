// CreateDesignNote: the design-note class of each design-element kind.
#include <new>

#include "core/design/DesignElementKind.h"
#include "design/notes/DesignNote.h"
#include "design/notes/DesignNoteClasses.h"
#include "design/notes/FormNotes.h"

namespace {

// Turns an open note into an object of the class that handles its design-element kind. The kind
// read from the note is looked up in a constant table that pairs kinds with maker functions, and
// the maker found there builds the object around the note handle. A kind without an entry ends as
// a plain CKRVDesignNote, which walks the common items only. The caller owns the object but must
// still close the note itself, after the object is gone.
typedef CKRVDesignNote* (*DesignNoteMaker)(NOTEHANDLE note);

// Gives every class a maker of one signature, so that all fit in one table. Class must be
// constructible from the handle alone: CKRVFileDataNote also needs a detail kind, so its
// subclasses are listed instead.
template <class Class>
CKRVDesignNote* Make(NOTEHANDLE note) {
  // The nothrow form yields null when memory runs out, and that null travels on into the caller's
  // pointer.
  return new (std::nothrow) Class(note);
}

struct DesignNoteClass {
  DesignElementKind kind;
  DesignNoteMaker make;
};

// Kinds not listed get a plain CKRVDesignNote.
constexpr DesignNoteClass kClasses[] = {
    {DESIGN_KIND_FORM, Make<CKRVForm>},
    {DESIGN_KIND_SUBFORM, Make<CKRVSubform>},
    {DESIGN_KIND_VIEW, Make<CKRVView>},
    {DESIGN_KIND_FOLDER, Make<CKRVView>},
    {DESIGN_KIND_NAVIGATOR, Make<CKRVNavigator>},
    {DESIGN_KIND_SHARED_FIELD, Make<CKRVSharedField>},
    {DESIGN_KIND_DATABASE_ICON, Make<CKRVIconNote>},
    {DESIGN_KIND_AGENT, Make<CKRVAgent>},
    {DESIGN_KIND_V3_MACRO, Make<CKRVV3Macro>},
    {DESIGN_KIND_HELP_ABOUT, Make<CKRVHelpNote>},
    {DESIGN_KIND_HELP_USING, Make<CKRVHelpNote>},
    {DESIGN_KIND_SCRIPT_LIBRARY, Make<CKRVScriptLibrary>},
    {DESIGN_KIND_DATABASE_SCRIPT, Make<CKRVDbScript>},
    {DESIGN_KIND_DOCUMENT, Make<CKRVDataNote>},
    {DESIGN_KIND_PROFILE_DOCUMENT, Make<CKRVDataNote>},
    {DESIGN_KIND_OUTLINE, Make<CKRVOutline>},
    {DESIGN_KIND_FRAMESET, Make<CKRVFrameset>},
    {DESIGN_KIND_PAGE, Make<CKRVPage>},
    {DESIGN_KIND_IMAGE_RESOURCE, Make<CKRVImage>},
    {DESIGN_KIND_APPLET_RESOURCE, Make<CKRVApplet>},
    {DESIGN_KIND_SHARED_ACTIONS, Make<CKRVSharedActions>},
    {DESIGN_KIND_REPLICATION_FORMULA, Make<CKRVReplFormula>},
    {DESIGN_KIND_FILE_RESOURCE, Make<CKRVFileResource>},
    {DESIGN_KIND_STYLE_SHEET, Make<CKRVStyleSheet>},
    {DESIGN_KIND_DATA_CONNECTION, Make<CKRVDataConnection>},
    {DESIGN_KIND_SHARED_COLUMN, Make<CKRVSharedColumn>},
    {DESIGN_KIND_WEB_SERVICE, Make<CKRVWebService>},
    {DESIGN_KIND_XPAGE, Make<CKRVXPage>},
    {DESIGN_KIND_WEBSERVICE_CONSUMER, Make<CKRVWebServiceConsumer>},
    {DESIGN_KIND_COMPOSITE_APPLICATION, Make<CKRVCompositeApp>},
    {DESIGN_KIND_WIRING_PROPERTIES, Make<CKRVWiringProp>},
    {DESIGN_KIND_COMPONENT, Make<CKRVCAComponent>},
    {DESIGN_KIND_CUSTOM_CONTROL, Make<CKRVCustomControl>},
    {DESIGN_KIND_THEME, Make<CKRVTheme>},
    {DESIGN_KIND_JAVA_FILE, Make<CKRVJavaFile>},
};

DesignNoteMaker MakerOf(DesignElementKind kind) {
  // The first match wins, so a second entry for the same kind would never be reached.
  for (const DesignNoteClass& entry : kClasses)
    if (entry.kind == kind) return entry.make;
  return Make<CKRVDesignNote>;
}

}  // namespace

KRVSTATUS CreateDesignNote(NOTEHANDLE note, std::unique_ptr<CKRVDesignNote>* out) {
  // Should the kind not be filled in, this start value matches no entry and the plain class is
  // made.
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  out->reset(MakerOf(kind)(note));
  return 0;
}
