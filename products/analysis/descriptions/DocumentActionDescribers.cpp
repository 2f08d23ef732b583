// The document actions: delete, read marks, send document, copy to a database, the folder
// actions and running an agent.
#include "core/messages/MessageText.h"
#include "descriptions/ActionLines.h"
#include "descriptions/DescriptionMessageIds.h"
#include "descriptions/SimpleActionDescribers.h"
#include "items/FormatMessageText.h"
#include "richtext/records/ActionQueryLayout.h"
#include "richtext/records/CDRecord.h"
#include "rivov/ods.h"

namespace {

// Record kinds whose titles differ: read marks, the folder actions.
enum : uint16_t { MARK_READ = 0x8A, MARK_UNREAD = 0x8B, FOLDER_MOVE = 0xFF8C, FOLDER_COPY = 0xFF8D,
                  FOLDER_REMOVE = 0xFF8E };
// Copy to database: move instead of copy.
enum : uint32_t { DB_COPY_MOVE = 0x1 };

// The order here is the order of the texts in the flags line; flags of 0x3 show the new folder
// text first, then the private one.
const FlagText kFolderFlags[] = {{0x1, MSG_DESC_NEW_FOLDER}, {0x2, MSG_DESC_PRIVATE_FOLDER}};

// An action without settings: its title and "<no additional information>"; a structure of
// 0 reads nothing of the record.
void WriteTitleOnly(const CKRVCDRecord& record, uint16_t odsType, KRVSTATUS title, IKRVRichTextField* builder) {
  RecordDescription action(record, odsType);
  action.SetTitle(MessageText(title));
  action.AddPlainLine(CKRVString(DESCRIPTION_NO_INFORMATION));
  action.Write(builder);
}

// Compares all 16 bits of the kind, since the folder kinds carry 0xFF in their high byte. Other
// values get the title for an unknown action, so the record is still described.
KRVSTATUS FolderTitle(uint16_t kind) {
  switch (kind) {
    case FOLDER_MOVE: return MSG_DESC_MOVE_TO_FOLDER;
    case FOLDER_COPY: return MSG_DESC_COPY_TO_FOLDER;
    case FOLDER_REMOVE: return MSG_DESC_REMOVE_FROM_FOLDER;
    default: return MSG_DESC_UNKNOWN_FOLDER_ACTION;
  }
}

// Takes the low byte only, to match the one-byte constants: a kind of 0x018A arrives here as 0x8A
// and is titled as marking read. The caller does the narrowing.
KRVSTATUS ReadMarksTitle(uint8_t kind) {
  if (kind == MARK_READ) return MSG_DESC_MARK_READ;
  return kind == MARK_UNREAD ? MSG_DESC_MARK_UNREAD : MSG_DESC_UNKNOWN_READ_MARKS;
}

}  // namespace

void CQORDActionDelete::Describe(IKRVRichTextField* builder) {
  WriteTitleOnly(Record(), 0, MSG_DESC_DELETE_DOCUMENT, builder);
}

void CQORDActionSendDocument::Describe(IKRVRichTextField* builder) {
  WriteTitleOnly(Record(), 0, MSG_DESC_SEND_DOCUMENT, builder);
}

void CQORDActionReadMarks::Describe(IKRVRichTextField* builder) {
  // Only the title depends on the record, through its kind; the single line below it is the same
  // as for the delete and send actions.
  WriteTitleOnly(Record(), ODS_ACTION_READ_MARKS, ReadMarksTitle(static_cast<uint8_t>(Record().GetKind())),
                 builder);
}

void CQORDActionDbCopy::Describe(IKRVRichTextField* builder) {
  RecordDescription action(Record(), ODS_ACTION_COPY_TO_DATABASE);
  CKRVString server;
  CKRVString database;
  // The database name is stored behind the server name, so it is read only after the server name
  // was read. Otherwise it stays empty and the description is written with what is there.
  if (action.Text(action.Fixed().Word(DB_COPY_SERVER_LENGTH), &server))
    action.Text(action.Fixed().Word(DB_COPY_DATABASE_LENGTH), &database);
  // With no server the title names the database alone. With one, the target is replaced by the
  // message that combines both, so a database "Sales" on a server "Hub" is shown with both names.
  CKRVString target = database;
  if (!server.IsEmpty()) FormatMessageString(MSG_DESC_DATABASE_ON_SERVER, &target, database.GetText(), server.GetText());
  // The title is formatted directly into the description through the reference that Title()
  // returns.
  FormatMessageString(MSG_DESC_COPY_TO_DATABASE, &action.Title(), target.GetText());
  // The bit test is evaluated before the choice, so the line depends on the move bit alone,
  // whatever other flags are set. A line is added in both cases.
  action.AddMessageLine(action.Fixed().Dword(ACTION_FLAGS) & DB_COPY_MOVE ? MSG_DESC_MOVE_YES : MSG_DESC_MOVE_NO);
  action.Write(builder);
}

void CQORDActionFolder::Describe(IKRVRichTextField* builder) {
  RecordDescription action(Record(), ODS_ACTION_FOLDER);
  CKRVString folder;
  // The result is not checked here: the title and the flags line are added whether or not the name
  // could be read.
  action.Text(action.Fixed().Word(FOLDER_NAME_LENGTH), &folder);
  // The kind selects the message and the folder name fills it, so an unknown kind still passes the
  // name along.
  FormatMessageString(FolderTitle(static_cast<uint16_t>(Record().GetKind())), &action.Title(), folder.GetText());
  action.AddLine(FlagsLine(action.Fixed().Dword(ACTION_FLAGS), kFolderFlags));
  action.Write(builder);
}

void CQORDActionRunAgent::Describe(IKRVRichTextField* builder) {
  RecordDescription action(Record(), ODS_ACTION_RUN_AGENT);
  CKRVString agent;
  action.Text(action.Fixed().Word(RUN_AGENT_NAME_LENGTH), &agent);
  FormatMessageString(MSG_DESC_RUN_AGENT, &action.Title(), agent.GetText());
  // The action has no further settings to show, so the finished title is repeated as the body
  // line. It must be formatted before this point.
  action.AddLine(action.Title());
  action.Write(builder);
}
