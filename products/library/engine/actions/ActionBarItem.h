// CActionBarItem: one action-bar item of a design note ("$ACTIONS" or "$V5ACTIONS") as its
// records: the header records (among them the action bar with its share counter), then the
// actions, each its action record and the records that belong to it up to the next one.
// The operations change the records in memory; Write replaces the note's item with them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The two action-bar items; both hold the same actions in the same order.
constexpr char ACTION_BAR_ITEM[] = "$ACTIONS";
constexpr char ACTION_BAR_ITEM_V5[] = "$V5ACTIONS";

// The fields of an action record the library manager works with.
struct ActionFields {
  uint16_t type = 0;
  uint32_t flags = 0;
  uint32_t shareId = 0;  // 0 for a local action
  CKRVString title;
};

class CActionBarItem {
 public:
  // Reading. Read takes every instance of the name; STATUS_ITEM_NOT_FOUND when the note
  // has none (the item is then absent). StartFrom begins an absent item with the header
  // records of another, its share counter set to 0.
  KRVSTATUS Read(NOTEHANDLE note, const char* itemName);
  void StartFrom(const CActionBarItem& other);
  bool IsPresent() const { return m_present; }

  // The actions. Statuses: MSG_ENTRY_NOT_FOUND for a number past the last action,
  // STATUS_RECORD_TOO_SHORT or STATUS_RECORD_PAST_END for an action record whose stated
  // lengths do not fit it.
  size_t GetActionCount() const { return m_actions.size(); }
  KRVSTATUS GetAction(size_t number, ActionFields* fields) const;
  // The number of the first action with the share id (shared flag set), or of the first
  // shared action titled so (case ignored); -1 when none.
  int32_t FindShareId(uint32_t shareId) const;
  int32_t FindSharedTitle(const CKRVString& title) const;

  // Changing. InsertCopy puts a copy of the source's action after action `after` (-1: at
  // the end) and gives its new number. Rename rebuilds the action record around the new
  // title, padded to an even length. SetLink sets or clears the shared flag with a share
  // id. NewShareId raises the action bar's share counter and answers its new value.
  KRVSTATUS Remove(size_t number);
  KRVSTATUS Move(size_t number, size_t to);
  KRVSTATUS InsertCopy(const CActionBarItem& source, size_t number, int32_t after, size_t* at);
  KRVSTATUS Rename(size_t number, const CKRVString& title);
  KRVSTATUS SetLink(size_t number, bool shared, uint32_t shareId);
  KRVSTATUS NewShareId(uint32_t* shareId);

  // Deletes every instance of the item and writes the records in pieces of at most
  // ITEM_PIECE_MAX bytes; an absent item is left alone.
  KRVSTATUS Write(NOTEHANDLE note) const;

 private:
  struct Record {
    int16_t kind;
    std::vector<uint8_t> bytes;
  };
  using Action = std::vector<Record>;

  KRVSTATUS CheckNumber(size_t number) const;
  Record* FindActionBar();

  std::string m_name;
  bool m_present = false;
  uint16_t m_dataType = 0;
  uint16_t m_itemFlags = 0;
  std::vector<Record> m_header;
  std::vector<Action> m_actions;
};
