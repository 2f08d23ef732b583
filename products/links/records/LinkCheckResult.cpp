// The result constructors: each sets what its kind of finding says and copies its detail.
#include "records/LinkCheckResult.h"

#include "records/QuesselMessageIds.h"

// Passes 1 for `passed`; the constructors that do not take that argument leave it at 0, a finding.
LinkCheckResult::LinkCheckResult(const LinkRecord& checked)
    : LinkCheckResult(1, LINK_RESULT_NO_ERROR, STATUS_KIND_TEXT, 0, checked) {}

// The four leading numbers share one type, so swapped arguments still compile; keep the order
// passed, code, statusKind, status.
LinkCheckResult::LinkCheckResult(int32_t passed, int32_t code, int32_t statusKind, int32_t status,
                                 const LinkRecord& checked)
    : passed(passed), code(code), statusKind(statusKind), status(status), detailKind(DETAIL_KIND_LINK), link(checked) {}

// No constructor takes a field or conflict detail, so a result carrying one needs both that member
// and detailKind set after construction.
LinkCheckResult::LinkCheckResult(int32_t passed, int32_t code, int32_t statusKind, int32_t status)
    : passed(passed), code(code), statusKind(statusKind), status(status) {}

// statusKind keeps its default, STATUS_KIND_TEXT, which matches the text stored in statusText.
LinkCheckResult::LinkCheckResult(int32_t code, int32_t status, const CKRVString& text, const LinkRecord& checked)
    : code(code), status(status), statusText(text), detailKind(DETAIL_KIND_LINK), link(checked) {}

// With no link to report, detailKind stays DETAIL_KIND_OTHER and `link` keeps its defaults.
LinkCheckResult::LinkCheckResult(int32_t status, const CKRVString& text)
    : code(LINK_RESULT_MISSING_DEPENDENCY), status(status), statusText(text) {}

LinkCheckResult::LinkCheckResult(int32_t status, const LoadFailureDetail& failure)
    : code(LINK_RESULT_NOT_EVALUATED),
      statusKind(STATUS_KIND_EVALUATION),
      status(status),
      detailKind(DETAIL_KIND_LOAD),
      load(failure) {}

// The status is a message id rather than a platform status, hence STATUS_KIND_MESSAGE.
LinkCheckResult::LinkCheckResult(const KeywordMismatchDetail& mismatch)
    : code(LINK_RESULT_KEYWORD_VALUES),
      statusKind(STATUS_KIND_MESSAGE),
      status(static_cast<int32_t>(MSG_QUESSEL_KEYWORD_VALUES_NOT_IN_DESIGN)),
      detailKind(DETAIL_KIND_KEYWORD),
      keyword(mismatch) {}
