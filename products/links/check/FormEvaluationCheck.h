// The error callback of evaluating a document with its form, and what it collects.
#pragma once
#include "records/LinkCheckResult.h"
#include "rivov/formula.h"

// The load results so far, and the failure being reported.
struct FormEvaluationFailures {
  LinkCheckResultList results;
  STATUS status = 0;
  CKRVString errorText;
};

// Appends a load result per failing formula of the phase (none for an unknown phase or a
// record whose parts do not fit it); always COMPUTE_CONTINUE.
uint16_t FormEvaluationErrorCallback(const void* fieldRecord, uint16_t phase, STATUS status, DHANDLE errorText,
                                     uint16_t errorTextLength, void* context);
