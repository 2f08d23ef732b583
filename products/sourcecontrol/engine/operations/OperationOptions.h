// The option words of the element operations (check out, check in, undo, grab, delete):
// bits the caller sets and bits the operations set as answers carry from one element of
// a set to the next. Stored by callers such as the designer plug-in, so the values are fixed.
#pragma once
#include <cstdint>

#include "core/hostui/HostUICallback.h"
#include "engine/state/CommentRequest.h"

// Check in: the logging mode (the two low bits) and the answers and switches above it.
constexpr uint32_t CHECK_IN_MODE_MASK = 0x3;
constexpr uint32_t CHECK_IN_MODE_ALWAYS = 1;          // log a new copy always
constexpr uint32_t CHECK_IN_MODE_ASK = 2;             // ask when the element is unchanged (0 or 3: changed only)
constexpr uint32_t CHECK_IN_KEEP_CHECKED_OUT = 0x4;
constexpr uint32_t CHECK_IN_NEVER_UNCHANGED = 0x8;
constexpr uint32_t CHECK_IN_NO_TO_ALL = 0x10;         // answered for unchanged elements
constexpr uint32_t CHECK_IN_YES_TO_ALL = 0x20;
constexpr uint32_t CHECK_IN_ANY_OWNER = 0x40;         // do not require the element checked out to the user
constexpr uint32_t CHECK_IN_IN_SET = 0x80;            // quiet owner test, "to all" questions
constexpr uint32_t CHECK_IN_USE_CHECK_OUT_COMMENT = 0x100;

// Grab and delete.
constexpr uint32_t DELETE_NO_LOG = 0x01;
constexpr uint32_t GRAB_ASK_WARNING = 0x02;
constexpr uint32_t GRAB_IN_SET = 0x40;

// Every operation: ask for the comment, and the permission tested by the caller
// (COMMENT_OPTION_MANDATORY makes the comment mandatory).
constexpr uint32_t OPTION_ASK_COMMENT = 0x2000;
constexpr uint32_t OPTION_PERMISSION_TESTED = 0x40000000;
constexpr uint32_t OPTION_SET_START = OPTION_PERMISSION_TESTED | OPTION_ASK_COMMENT;

// Selectors of INolvaDbConfig::IsCommentForced.
constexpr uint32_t FORCE_COMMENT_CHECK_OUT = 1;
constexpr uint32_t FORCE_COMMENT_CHECK_IN = 2;
constexpr uint32_t FORCE_COMMENT_DELETE = 4;
constexpr uint32_t FORCE_COMMENT_GRAB = 16;

// A question's stored answer before it was asked (else a HUI_RESULT_* answer).
constexpr HUIVALUE ANSWER_NOT_ASKED = -1;
