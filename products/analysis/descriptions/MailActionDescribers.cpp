// The mail actions: send mail, send newsletter summary and reply to sender.
#include "core/messages/MessageText.h"
#include "descriptions/ActionLines.h"
#include "descriptions/DescriptionMessageIds.h"
#include "descriptions/SimpleActionDescribers.h"
#include "richtext/records/ActionQueryLayout.h"
#include "rivov/ods.h"

namespace {

// Where the body's length follows the four address lengths.
constexpr uint16_t BODY_AFTER_ADDRESSES = 8;

// Each entry pairs one bit of the ACTION_FLAGS dword with a message. A value of 0x5, for example,
// holds the bits of the first and third entries, include copy and save mail.
const FlagText kSendMailFlags[] = {
    {0x1, MSG_DESC_INCLUDE_COPY}, {0x2, MSG_DESC_INCLUDE_LINK}, {0x4, MSG_DESC_SAVE_MAIL}};
const FlagText kNewsletterFlags[] = {{0x1, MSG_DESC_SUMMARY}, {0x2, MSG_DESC_GATHER}, {0x4, MSG_DESC_INCLUDE_ALL}};
const FlagText kReplyFlags[] = {
    {0x01, MSG_DESC_REPLY_TO_ALL},         {0x02, MSG_DESC_REPLY_INCLUDE_DOCUMENT}, {0x04, MSG_DESC_REPLY_SAVE_MAIL},
    {0x08, MSG_DESC_REPLY_NO_AGENT_REPLY}, {0x10, MSG_DESC_REPLY_ONCE}};

}  // namespace

void CQORDActionSendMail::Describe(IKRVRichTextField* builder) {
  RecordDescription action(Record(), ODS_ACTION_SEND_MAIL);
  const uint32_t flags = action.Fixed().Dword(ACTION_FLAGS);
  action.SetTitle(MessageText(MSG_DESC_SEND_MAIL));
  // The record's parts after the fixed one are read in order through one cursor, so the addresses
  // are handled before the body. Swapping the two calls would take the wrong bytes for each.
  AddAddressLines(action, SEND_MAIL_LENGTHS, flags);
  action.AddLine(FlagsLine(flags, kSendMailFlags));
  // The four address lengths are words, 4 x 2 = 8 bytes, so the body's length word lies 8 bytes
  // past the first of them.
  AddBodyLines(action, action.Fixed().Word(SEND_MAIL_LENGTHS + BODY_AFTER_ADDRESSES));
  action.Write(builder);
}

void CQORDActionNewsletter::Describe(IKRVRichTextField* builder) {
  RecordDescription action(Record(), ODS_ACTION_NEWSLETTER);
  const uint32_t flags = action.Fixed().Dword(ACTION_FLAGS);
  action.SetTitle(MessageText(MSG_DESC_NEWSLETTER));
  CKRVString view;
  // The view name is read first because it leads the variable part, and kept in a local because
  // its line is shown only after the address, flag and gather lines.
  action.Text(action.Fixed().Word(NEWSLETTER_VIEW_NAME_LENGTH), &view);
  AddAddressLines(action, NEWSLETTER_LENGTHS, flags);
  action.AddLine(FlagsLine(flags, kNewsletterFlags));
  // A count of 0 adds no line.
  if (const uint32_t gather = action.Fixed().Dword(NEWSLETTER_GATHER_COUNT)) {
    CKRVString line;
    FormatMessageString(MSG_DESC_GATHER_COUNT, &line, static_cast<unsigned long>(gather));
    action.AddPlainLine(line);
  }
  CKRVString viewLine = MessageText(MSG_DESC_SUMMARY_VIEW);
  viewLine.Append(view);
  action.AddLine(viewLine);
  AddBodyLines(action, action.Fixed().Word(NEWSLETTER_LENGTHS + BODY_AFTER_ADDRESSES));
  action.Write(builder);
}

void CQORDActionReply::Describe(IKRVRichTextField* builder) {
  RecordDescription action(Record(), ODS_ACTION_REPLY);
  action.SetTitle(MessageText(MSG_DESC_REPLY_TO_SENDER));
  // The flags come from the fixed part, so reading them leaves the cursor at the body.
  action.AddLine(FlagsLine(action.Fixed().Dword(ACTION_FLAGS), kReplyFlags));
  action.AddMessageLine(MSG_DESC_BODY);
  CKRVString body;
  action.Text(action.Fixed().Word(REPLY_BODY_LENGTH), &body);
  // When the body does not fit, Text has marked the record incomplete and this line is dropped.
  // The heading line above was added earlier and stays.
  action.AddLine(body);
  action.Write(builder);
}
