// What every operation that asks for a comment hands to the comment dialog (or to the
// designer plug-in), and asking the host to show it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "core/string/KRVString.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "rivov/types.h"

// An issue of an issue database: number, description and the issue document's note id.
struct NolvaIssue {
  CKRVString number;
  CKRVString description;
  uint32_t noteId = 0;
};

// Dialog modes: no check-in options, one element checked in, several checked in.
enum : uint32_t { COMMENT_MODE_PLAIN = 0, COMMENT_MODE_CHECK_IN = 1, COMMENT_MODE_CHECK_IN_MANY = 2 };
// Option-word bits the dialog reads: the comment shown read-only, the comment mandatory.
constexpr uint32_t COMMENT_OPTION_READ_ONLY = 0x10000000;
constexpr uint32_t COMMENT_OPTION_MANDATORY = 0x20000000;

struct CommentRequest {
  CKRVString comment;
  uint32_t keepCheckedOut = 0;
  uint32_t options = 0;
  bool useCheckOutComment = false;
  uint8_t issueRequired = 0;
  std::shared_ptr<const CNOLVAConfigInfo> issueSettings;
  std::vector<NolvaIssue> selectedIssues;
  uint8_t optionsHidden = 0;
  uint32_t dialogMode = COMMENT_MODE_PLAIN;
  CKRVString issueDatabase, issueView;
};

// What the dialog procedure (or the designer plug-in) works on, built for one request:
// every pointer refers into the caller's CommentRequest. A flag pointer is present exactly
// when its option is offered.
struct CommentDialogRecord {
  CKRVString* comment = nullptr;
  uint32_t* keepCheckedOut = nullptr;
  const char* title = "";
  const char* subtitle = "";
  uint32_t options = 0;
  uint8_t issueRequired = 0;
  CKRVString* issueDatabase = nullptr;
  CKRVString* issueView = nullptr;
  std::vector<NolvaIssue>* selectedIssues = nullptr;
  bool* useCheckOutComment = nullptr;
  std::shared_ptr<const CNOLVAConfigInfo> configuration;
};

// 0 when the host's run answered 295, else 101679 (cancelled, with 0x8000).
KRVSTATUS RunCommentDialog(const char* title, const char* subtitle, CommentRequest& request);

// The operations' forms: titled with the message `titleId` and the element's title, or
// "Multiple Notes" without an element; the deletion's, with the issue database and view
// of the configuration; the version's, with the check-in options hidden.
KRVSTATUS RunOperationCommentDialog(KRVSTATUS titleId, NOTEHANDLE note, CommentRequest& request);
KRVSTATUS RunDeleteCommentDialog(NOTEHANDLE note, CKRVString* comment, CommentRequest& request);
KRVSTATUS RunVersionCommentDialog(const char* title, const char* subtitle, CKRVString* comment, uint32_t options);
