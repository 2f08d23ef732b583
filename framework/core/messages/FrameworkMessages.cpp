// The framework's message tables. The Japanese tables carry the English texts except where a
// Japanese text differs; such entries follow the list, and the later entry of an id wins.
#include "core/messages/FrameworkMessages.h"

#define KRV_MESSAGE(id, text) {id, text},

const MessageTableEntry g_FrameworkMessagesEnglish[] = {
#include "FrameworkMessages.inc"
    {0, nullptr}};

const MessageTableEntry g_FrameworkMessagesJapanese[] = {
#include "FrameworkMessages.inc"
    // The help address takes the language segment between the version and the topic.
    {68434, "https://help.korvane.example/%s/ja/%s"},
    {0, nullptr}};

const MessageTableEntry g_PropertyLabelsEnglish[] = {
#include "PropertyLabels.inc"
    {0, nullptr}};

const MessageTableEntry g_PropertyLabelsJapanese[] = {
#include "PropertyLabels.inc"
    {0, nullptr}};

#undef KRV_MESSAGE
