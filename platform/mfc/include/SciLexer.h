// Lexers of the source-text control (SCI_SETLEXER) and the styles the C-family lexer
// gives. The numbers are the control's own; stored files do not hold them.
#pragma once

// Lexers: the container styles on SCN_STYLENEEDED, none leaves text in style 0.
#define SCLEX_CONTAINER 0
#define SCLEX_NULL 1
#define SCLEX_CPP 3

// Styles of the C-family lexer.
#define SCE_C_DEFAULT 0
#define SCE_C_COMMENT 1
#define SCE_C_COMMENTLINE 2
#define SCE_C_NUMBER 4
#define SCE_C_WORD 5
#define SCE_C_STRING 6
#define SCE_C_CHARACTER 7
#define SCE_C_OPERATOR 10
#define SCE_C_IDENTIFIER 11
