// The documents of a search-and-replace report: a category document per report, a summary
// document below it whose body holds the run's log, and one document per searched element
// below the summary. The report template holds their forms and a view that shows them;
// the search-and-replace library writes them.
#pragma once

// Forms.
constexpr char SEARCH_FORM_CATEGORY[] = "PndxCategory";
constexpr char SEARCH_FORM_REPORT[] = "PNDXReport";

// Texts of every document.
constexpr char SEARCH_ITEM_FORM[] = "Form";
constexpr char SEARCH_ITEM_DESCRIPTION[] = "frptDescription";
constexpr char SEARCH_ITEM_REPORT_TITLE[] = "frptReportTitle";

// Items of the summary and element documents ("$REF" names the parent).
constexpr char SEARCH_ITEM_PARENT[] = "$REF";
constexpr char SEARCH_ITEM_DATABASE[] = "frptDatabase";
constexpr char SEARCH_ITEM_NOTE_TITLE[] = "frptNoteTitle";
constexpr char SEARCH_ITEM_SORT[] = "frptSort";
constexpr char SEARCH_ITEM_BODY[] = "rtBody";

// Totals (numbers); the summary has all four, an element document all but the first.
constexpr char SEARCH_ITEM_TOTAL_SEARCHED[] = "frtpTotalSearched";
constexpr char SEARCH_ITEM_TOTAL_FOUND[] = "frtpTotalFound";
constexpr char SEARCH_ITEM_TOTAL_REPLACED[] = "frtpTotalReplaced";
constexpr char SEARCH_ITEM_TOTAL_ERRORS[] = "frtpTotalErrors";

// Values of the sort item: the summary before the elements.
constexpr double SEARCH_SORT_SUMMARY = 0.0;
constexpr double SEARCH_SORT_ELEMENT = 1.0;
