/* Numbers of the compiled formula layout: record types, code item kinds, operation and
 * function numbers, and keyword codes. The platform's compiler, decompiler and evaluator
 * and the framework's readers of compiled formulas share this one table.
 * Every value here is stored in databases inside compiled formulas: never renumber. */
#ifndef RIVOV_FORMULA_CODES_H
#define RIVOV_FORMULA_CODES_H

/* Data type word of a compiled formula stored as an item value. */
#define FORMULA_ITEM_TYPE 0x0600

/* Record types. A formula is a u16 total length, then records {u16 type, u16 length
 * including this 4-byte head, body}. Named records (1, 2, 3, 6, 9) hold u16 n, n bytes
 * of name, a pad byte when n is odd, then code. Types 4, 5, 9, 10 and unknown types are
 * opaque to code readers. */
#define FORMULA_RECORD_MAIN 0         /* code: the formula's value (selection result) */
#define FORMULA_RECORD_TEMPORARY 1    /* name, code: assignment to a temporary */
#define FORMULA_RECORD_COLUMN 2       /* name, code: a view column's value */
#define FORMULA_RECORD_FIELD 3        /* name, code: FIELD assignment */
#define FORMULA_RECORD_BODY_START 4   /* marks where the records to read begin */
#define FORMULA_RECORD_ENVIRONMENT 6  /* name, code: ENVIRONMENT assignment */
#define FORMULA_RECORD_COMMENT 7      /* u16 n, n bytes of text: REM */
#define FORMULA_RECORD_EXPRESSION 8   /* code: a statement whose value is dropped */
#define FORMULA_RECORD_SUMMARY_ITEM 9 /* name only: an item of the view summary list */
#define FORMULA_RECORD_HIDDEN 10      /* empty body: the formula text is not shown */

/* Code items without operands: the low byte of the first word, high byte 0.
 * Sizes: number and time 10, text and name 4 + L (+ pad), time range 18, others 2. */
#define FORMULA_ITEM_NUMBER 0        /* f64 */
#define FORMULA_ITEM_TEXT 1          /* u16 L, L bytes */
#define FORMULA_ITEM_TIME 2          /* 8-byte time (also keyword codes as a u64) */
#define FORMULA_ITEM_STATEMENT_END 3 /* closes a record's code */
#define FORMULA_ITEM_NO_RESULT 4
#define FORMULA_ITEM_NAME 5          /* u16 L, L bytes: a field or temporary */
#define FORMULA_ITEM_TIME_RANGE 6    /* two 8-byte times: the first and last of a range */
#define FORMULA_ITEM_INVALID_FIRST 7 /* 7..31 without operands are invalid */
#define FORMULA_ITEM_INVALID_LAST 31

/* Control items: their own sizes and no stack effect (join: 1 - n). */
#define FORMULA_OP_JUMP 174   /* u16 offset of the target from the item start */
#define FORMULA_OP_BRANCH 175 /* u16 join offset from the item start; u16 else-part offset
                                 from item start + 4; taken when the condition is false */
#define FORMULA_OP_JOIN 181   /* end of a conditional; n = the values of its parts */
#define FORMULA_OP_EXTENDED 251 /* 4-byte item, the operation number in the second word */
#define FORMULA_OP_EXTENDED_FIRST 256 /* operations from here on are always extended */

/* Operators (always with operands, so numbers below 32 are valid here). */
#define FORMULA_OP_ASSIGN_TEMPORARY 9
#define FORMULA_OP_EQUAL 10
#define FORMULA_OP_NOT_EQUAL 11
#define FORMULA_OP_LESS 12
#define FORMULA_OP_GREATER 13
#define FORMULA_OP_LESS_EQUAL 14
#define FORMULA_OP_GREATER_EQUAL 15
#define FORMULA_OP_NEGATE 16
#define FORMULA_OP_SUBTRACT 17
#define FORMULA_OP_MULTIPLY 18
#define FORMULA_OP_DIVIDE 19
#define FORMULA_OP_AND 20
#define FORMULA_OP_OR 21
#define FORMULA_OP_NOT 22
#define FORMULA_OP_LIST_CONCAT 31
#define FORMULA_OP_ADD 34 /* numbers add; texts concatenate pairwise */
#define FORMULA_OP_SUBSCRIPT 308 /* name[n]: the name, then the 1-based index */

/* Permuted operators ("*=", "*+", ...): every entry of the first list with every entry of
 * the second. Each is its plain operator's number plus 300. */
#define FORMULA_OP_PERMUTED_EQUAL 310
#define FORMULA_OP_PERMUTED_NOT_EQUAL 311
#define FORMULA_OP_PERMUTED_LESS 312
#define FORMULA_OP_PERMUTED_GREATER 313
#define FORMULA_OP_PERMUTED_LESS_EQUAL 314
#define FORMULA_OP_PERMUTED_GREATER_EQUAL 315
#define FORMULA_OP_PERMUTED_SUBTRACT 317
#define FORMULA_OP_PERMUTED_MULTIPLY 318
#define FORMULA_OP_PERMUTED_DIVIDE 319
#define FORMULA_OP_PERMUTED_ADD 334

/* Statements inside expressions. */
#define FORMULA_OP_RETURN 194
#define FORMULA_OP_SET 195       /* assignment to a temporary named by a value */
#define FORMULA_OP_SET_FIELD 196 /* assignment to a field named by a value */
#define FORMULA_OP_DEFAULT 197   /* DEFAULT name := value: the name, then the value */
#define FORMULA_OP_COMMAND_NAME 198 /* a [Keyword] of a command held by its text: its
                                       one operand is that text constant */
#define FORMULA_OP_GET_FIELD 307 /* the field named by a value */

/* Functions: constants, text and lists. */
#define FORMULA_FN_TRUE 32
#define FORMULA_FN_FALSE 33
#define FORMULA_FN_TEXT 35
#define FORMULA_FN_TRIM 36
#define FORMULA_FN_UPPERCASE 37
#define FORMULA_FN_LOWERCASE 38
#define FORMULA_FN_PROPERCASE 39
#define FORMULA_FN_LENGTH 40
#define FORMULA_FN_ELEMENTS 41
#define FORMULA_FN_CONTAINS 42
#define FORMULA_FN_BEGINS 43
#define FORMULA_FN_ENDS 48
#define FORMULA_FN_ISMEMBER 49
#define FORMULA_FN_ISNOTMEMBER 50
#define FORMULA_FN_UNIQUE 51
#define FORMULA_FN_IMPLODE 52
#define FORMULA_FN_EXPLODE 53
#define FORMULA_FN_MIDDLE 54
#define FORMULA_FN_RIGHTBACK 55
#define FORMULA_FN_ISAVAILABLE 56
#define FORMULA_FN_ISUNAVAILABLE 57
#define FORMULA_FN_ISTEXT 58
#define FORMULA_FN_ISNUMBER 59
#define FORMULA_FN_ISTIME 60
#define FORMULA_FN_ABS 61
#define FORMULA_FN_MAX 62
#define FORMULA_FN_MIN 63
#define FORMULA_FN_SUM 64
#define FORMULA_FN_INTEGER 65
#define FORMULA_FN_ROUND 66
#define FORMULA_FN_MODULO 67
#define FORMULA_FN_SORT 68
#define FORMULA_FN_NOTEID 71
#define FORMULA_FN_ISRESPONSEDOC 72
#define FORMULA_FN_SUCCESS 97 /* input validation: 1 */
#define FORMULA_FN_FAILURE 98 /* input validation: the message */
#define FORMULA_FN_TEXTTOTIME 87
#define FORMULA_FN_TEXTTONUMBER 88
#define FORMULA_FN_LEFT 95
#define FORMULA_FN_RIGHT 96
#define FORMULA_FN_ALL 102 /* select all: the "@@102@@" escape */
#define FORMULA_FN_ISNEWDOC 103
#define FORMULA_FN_SUBSET 107
#define FORMULA_FN_REPLACESUBSTRING 132
#define FORMULA_FN_REPLACE 141
#define FORMULA_FN_LEFTBACK 161
#define FORMULA_FN_NAME 180     /* keyword, names */
#define FORMULA_FN_PLATFORM 188 /* "Windows/32" */

/* Functions: the database and note being evaluated. */
#define FORMULA_FN_DBNAME 139 /* server, file */
#define FORMULA_FN_DOCUMENTUNIQUEID 144
#define FORMULA_FN_DOCUMENTUNIQUEID_TEXT 193
#define FORMULA_FN_USERNAME 305
#define FORMULA_FN_SERVERNAME 306

/* Functions: lookups into views (class, database, view, key, field or column number). */
#define FORMULA_FN_DBLOOKUP 131
#define FORMULA_FN_DBCOLUMN 170

/* Functions that name design elements: evaluated for their references only. */
#define FORMULA_FN_COMMAND 177
#define FORMULA_FN_POSTEDCOMMAND 237
#define FORMULA_FN_VIEWOPEN 200
#define FORMULA_FN_SUBFORM 223
#define FORMULA_FN_DOCUMENTURL 224
#define FORMULA_FN_RUNAGENT 238
#define FORMULA_FN_GETPROFILEFIELD 247
#define FORMULA_FN_SETPROFILEFIELD 248
#define FORMULA_FN_FOLDERMOVE 267

/* Date functions: readers flag code that uses any of these (44-47, 75-84, 87, 93,
 * 105, 164, 187). */
#define FORMULA_FN_NOW 44
#define FORMULA_FN_TODAY 45
#define FORMULA_FN_YESTERDAY 46
#define FORMULA_FN_TOMORROW 47
#define FORMULA_FN_YEAR 75
#define FORMULA_FN_MONTH 76
#define FORMULA_FN_DAY 77
#define FORMULA_FN_WEEKDAY 78
#define FORMULA_FN_HOUR 79
#define FORMULA_FN_MINUTE 80
#define FORMULA_FN_SECOND 81
#define FORMULA_FN_DATE 82
#define FORMULA_FN_TIME 83
#define FORMULA_FN_ADJUST 84
#define FORMULA_FN_CREATED 93
#define FORMULA_FN_MODIFIED 105
#define FORMULA_FN_ACCESSED 164
#define FORMULA_FN_TIMEMERGE 187

/* Functions of the whole vocabulary that are computed here, numbered from 400 on in
 * groups of their family (control 400, lists 420, text 440, numbers 470, time 490,
 * environment 500, window, user and mail 510). */
#define FORMULA_FN_DO 400
#define FORMULA_FN_FOR 401
#define FORMULA_FN_WHILE 402
#define FORMULA_FN_DOWHILE 403
#define FORMULA_FN_SELECT 404
#define FORMULA_FN_IFERROR 405
#define FORMULA_FN_ISERROR 406
#define FORMULA_FN_ERROR 407
#define FORMULA_FN_NOTHING 408
#define FORMULA_FN_YES 409
#define FORMULA_FN_NO 410
#define FORMULA_FN_EVAL 411
#define FORMULA_FN_CHECKFORMULASYNTAX 412
#define FORMULA_FN_ISNULL 413
#define FORMULA_FN_TRANSFORM 420
#define FORMULA_FN_MEMBER 421
#define FORMULA_FN_COUNT 422
#define FORMULA_FN_KEYWORDS 423
#define FORMULA_FN_COMPARE 424
#define FORMULA_FN_WORD 440
#define FORMULA_FN_MATCHES 441
#define FORMULA_FN_LIKE 442
#define FORMULA_FN_MIDDLEBACK 443
#define FORMULA_FN_REPEAT 444
#define FORMULA_FN_CHAR 445
#define FORMULA_FN_NEWLINE 446
#define FORMULA_FN_SOUNDEX 448
#define FORMULA_FN_TONUMBER 449
#define FORMULA_FN_TOTIME 450
#define FORMULA_FN_POWER 470
#define FORMULA_FN_SQRT 471
#define FORMULA_FN_EXP 472
#define FORMULA_FN_LN 473
#define FORMULA_FN_LOG 474
#define FORMULA_FN_PI 475
#define FORMULA_FN_SIN 476
#define FORMULA_FN_COS 477
#define FORMULA_FN_TAN 478
#define FORMULA_FN_ASIN 479
#define FORMULA_FN_ACOS 480
#define FORMULA_FN_ATAN 481
#define FORMULA_FN_ATAN2 482
#define FORMULA_FN_SIGN 483
#define FORMULA_FN_FLOATEQ 484
#define FORMULA_FN_RANDOM 485
#define FORMULA_FN_BUSINESSDAYS 490
#define FORMULA_FN_ENVIRONMENT 500
#define FORMULA_FN_SETENVIRONMENT 501
#define FORMULA_FN_PROMPT 510
#define FORMULA_FN_DIALOGBOX 511
#define FORMULA_FN_PICKLIST 512
#define FORMULA_FN_MAILSEND 513
#define FORMULA_FN_STATUSBAR 514
#define FORMULA_FN_URLOPEN 515
#define FORMULA_FN_DDEINITIATE 516
#define FORMULA_FN_DDEEXECUTE 517
#define FORMULA_FN_DDEPOKE 518
#define FORMULA_FN_DDETERMINATE 519
#define FORMULA_FN_SETTARGETFRAME 520
#define FORMULA_FN_UPDATEFORMULACONTEXT 521
#define FORMULA_FN_LAUNCHAPP 522
#define FORMULA_FN_EDITECL 523
#define FORMULA_FN_EDITUSERECL 524
#define FORMULA_FN_URLHISTORY 525
/* Functions the vocabulary names without computing them take codes from 600 on. */

/* Keyword codes: a "[Keyword]" argument compiles to a time item holding the code as a
 * 64-bit little-endian integer. The keywords listed here are the ones code reads; the
 * platform's vocabulary table gives every other keyword its code. A command keyword
 * without any code is held by its text (FORMULA_OP_COMMAND_NAME). */
#define FORMULA_KEYWORD_ABBREVIATE 1 /* name parts (function 180) */
#define FORMULA_KEYWORD_CANONICALIZE 2
#define FORMULA_KEYWORD_O 3
#define FORMULA_KEYWORD_OU1 4
#define FORMULA_KEYWORD_C 5
#define FORMULA_KEYWORD_CN 6
#define FORMULA_KEYWORD_COMPOSE 1000 /* commands (functions 177, 237) */
#define FORMULA_KEYWORD_VIEW_OPEN_NAVIGATOR 3007
#define FORMULA_KEYWORD_FORM_DIALOG 3012
#define FORMULA_KEYWORD_AGENT_RUN_SERVER 4002
#define FORMULA_KEYWORD_VIEW_SWITCH 5010
#define FORMULA_KEYWORD_FORM_EDIT 6060
#define FORMULA_KEYWORD_NAVIGATOR_OPEN 6061
#define FORMULA_KEYWORD_FOLDER_MOVE 6134
#define FORMULA_KEYWORD_FORM_OPEN 6157
#define FORMULA_KEYWORD_AGENT_RUN 6219
#define FORMULA_KEYWORD_AGENT_RUN_SELECTED 6260
#define FORMULA_KEYWORD_VIEW_OR_FOLDER_OPEN 7001
#define FORMULA_KEYWORD_DOCUMENT_OPEN 7005
#define FORMULA_KEYWORD_NAVIGATOR_SHOW 7100
#define FORMULA_KEYWORD_VIEW_OPEN 7101
#define FORMULA_KEYWORD_PAGE_OPEN 7102
#define FORMULA_KEYWORD_FRAMESET_OPEN 7103
#define FORMULA_KEYWORD_COMPOSE_IN_DATABASE 7204
#define FORMULA_KEYWORD_AGENT_RUN_BACKGROUND 10003
#define FORMULA_KEYWORD_VIEW_CHANGE 10006
#define FORMULA_KEYWORD_FORM_EDIT_IN 10016
#define FORMULA_KEYWORD_FOLDER_OPEN 10017
#define FORMULA_KEYWORD_SUBFORM_OPEN 10018
/* Commands of the 11000 range that open or run a design element by its name, as the
 * commands above do (the reference finders read them alike). */
#define FORMULA_KEYWORD_FOLDER 11148
#define FORMULA_KEYWORD_OPEN_FRAMESET 11216
#define FORMULA_KEYWORD_OPEN_NAVIGATOR 11219
#define FORMULA_KEYWORD_OPEN_PAGE 11220
#define FORMULA_KEYWORD_OPEN_VIEW 11221
#define FORMULA_KEYWORD_RUN_AGENT 11234
#define FORMULA_KEYWORD_SWITCH_FORM 11248
#define FORMULA_KEYWORD_SWITCH_VIEW 11249
#define FORMULA_KEYWORD_TOOLS_RUN_MACRO 11286
/* Keywords of the list functions (@Sort, @Compare); other function keywords take codes
 * from 100 to 999 and the other commands from 11000 on, in the vocabulary table. */
#define FORMULA_KEYWORD_ASCENDING 100
#define FORMULA_KEYWORD_DESCENDING 101
#define FORMULA_KEYWORD_CASE_SENSITIVE 102
#define FORMULA_KEYWORD_CASE_INSENSITIVE 103
#define FORMULA_KEYWORD_ACCENT_SENSITIVE 104
#define FORMULA_KEYWORD_ACCENT_INSENSITIVE 105
#define FORMULA_KEYWORD_PITCH_SENSITIVE 106
#define FORMULA_KEYWORD_PITCH_INSENSITIVE 107
#define FORMULA_KEYWORD_CUSTOM 108

#endif /* RIVOV_FORMULA_CODES_H */
