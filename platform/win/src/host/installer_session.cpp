// The installer calls over sessions of our own. Installer handles are small numbers from
// one table that holds sessions and records; a record's field 0 is its template.
#include "win/installer_session.h"

#include <algorithm>
#include <cstring>
#include <variant>

#include "win/text.h"
#include "winerror.h"

namespace {

using Record = std::vector<std::u16string>;  // fields 0..count

// Sessions are held as plain pointers that the table does not own, records by value. The lock
// covers the map, the counter and the contents of the records.
struct InstallerHandles {
  std::mutex lock;
  std::map<MSIHANDLE, std::variant<win::InstallerSession*, Record>> open;
  // Starts at 1 because 0 is what MsiCreateRecord returns on failure and what MsiCloseHandle
  // ignores.
  MSIHANDLE next = 1;
};

InstallerHandles& Handles() {
  // Never destroyed, so a session with static lifetime can still remove its handle at exit.
  static auto* handles = new InstallerHandles;
  return *handles;
}

// Numbers count upwards, so a handle just closed is not given to the next object.
MSIHANDLE AddHandle(std::variant<win::InstallerSession*, Record> object) {
  auto& handles = Handles();
  std::lock_guard guard(handles.lock);
  const MSIHANDLE handle = handles.next++;
  handles.open.emplace(handle, std::move(object));
  return handle;
}

win::InstallerSession* SessionOf(MSIHANDLE handle) {
  auto& handles = Handles();
  std::lock_guard guard(handles.lock);
  const auto it = handles.open.find(handle);
  // get_if yields null for a record, so a record's handle is treated like an unknown one.
  auto* session = it == handles.open.end() ? nullptr : std::get_if<win::InstallerSession*>(&it->second);
  // The table lock ends with this return, so the session must outlive the caller's use of the
  // pointer.
  return session ? *session : nullptr;
}

// "[n]" inserts field n; without a template the fields are listed as "1: text 2: text".
std::u16string FormatRecord(const Record& record) {
  if (record.empty()) return u"";
  const std::u16string& pattern = record[0];
  if (pattern.empty()) {
    std::u16string text;
    for (size_t field = 1; field < record.size(); ++field) {
      // Empty fields are left out but the others keep their numbers: "a", "", "c" gives "1: a 3:
      // c".
      if (record[field].empty()) continue;
      if (!text.empty()) text += u' ';
      text += win::ToUtf16(std::to_string(field)) + u": " + record[field];
    }
    return text;
  }
  std::u16string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A closing bracket is searched for only from an opening one; otherwise npos leaves inside
    // empty and the character is copied as it is.
    const size_t close = pattern[i] == u'[' ? pattern.find(u']', i) : std::u16string::npos;
    const std::u16string_view inside =
        close == std::u16string::npos ? std::u16string_view() : std::u16string_view(pattern).substr(i + 1, close - i - 1);
    // At most three digits, so stoul below can neither throw nor overflow. "[Name]" and "[1000]"
    // are copied literally.
    const bool number = !inside.empty() && inside.size() < 4 &&
                        std::all_of(inside.begin(), inside.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (!number) {
      text += pattern[i];
      continue;
    }
    const size_t field = std::stoul(win::ToUtf8(inside));
    // A number beyond the last field inserts nothing. Inserted text is not scanned again, so
    // brackets in a field's value stay as they are.
    if (field < record.size()) text += record[field];
    // The loop's own increment then steps past the closing bracket.
    i = close;
  }
  return text;
}

}  // namespace

namespace win {

// The table stores this object's address; the destructor takes it out again, after which calls
// with the handle find no session.
InstallerSession::InstallerSession() : handle_(AddHandle(this)) {}

InstallerSession::~InstallerSession() { MsiCloseHandle(handle_); }

void InstallerSession::SetProperty(const std::u16string& name, const std::u16string& value) {
  std::lock_guard guard(lock_);
  properties_[name] = value;
}

std::u16string InstallerSession::Property(const std::u16string& name) const {
  std::lock_guard guard(lock_);
  const auto it = properties_.find(name);
  return it == properties_.end() ? u"" : it->second;
}

void InstallerSession::ScriptAnswers(std::vector<int> answers) {
  std::lock_guard guard(lock_);
  // Replaces any answers left over from an earlier script.
  answers_.assign(answers.begin(), answers.end());
}

std::vector<InstallerMessage> InstallerSession::Messages() const {
  std::lock_guard guard(lock_);
  return messages_;
}

std::vector<std::u16string> InstallerSession::LogLines() const {
  std::lock_guard guard(lock_);
  std::vector<std::u16string> lines;
  // The top byte of the type holds the message kind; the lower bits carry button and icon choices
  // and are masked off.
  for (const auto& message : messages_)
    if ((message.type & 0xFF000000) == INSTALLMESSAGE_INFO) lines.push_back(message.text);
  return lines;
}

int InstallerSession::Process(DWORD type, const std::u16string& text) {
  std::lock_guard guard(lock_);
  messages_.push_back({type, text});
  // Each message is recorded, but an info message takes no answer. With answers 1 and 2, the
  // sequence question, info, question, question returns 1, 0, 2, 0.
  if ((type & 0xFF000000) == INSTALLMESSAGE_INFO || answers_.empty()) return 0;
  const int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

}  // namespace win

UINT MsiGetPropertyW(MSIHANDLE install, LPCWSTR name, LPWSTR value, LPDWORD length) {
  auto* session = SessionOf(install);
  if (!session) return ERROR_INVALID_HANDLE;
  if (!name || (value && !length)) return ERROR_INVALID_PARAMETER;
  // An unset property reads as empty, so callers cannot tell the two apart.
  const std::u16string text = session->Property(std::u16string(win::WideView(name)));
  // The buffer must have room for the terminator. For "abc", a length of 3 gives an empty string,
  // length 3 and ERROR_MORE_DATA; 4 succeeds. A null value only asks for the length, which
  // excludes the terminator.
  if (!value || !length || *length <= text.size()) {
    if (value && length && *length > 0) value[0] = 0;
    if (length) *length = static_cast<DWORD>(text.size());
    return value ? ERROR_MORE_DATA : ERROR_SUCCESS;
  }
  std::copy(text.begin(), text.end(), value);
  value[text.size()] = 0;
  *length = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

UINT MsiSetPropertyW(MSIHANDLE install, LPCWSTR name, LPCWSTR value) {
  auto* session = SessionOf(install);
  if (!session) return ERROR_INVALID_HANDLE;
  if (!name || !*name) return ERROR_INVALID_PARAMETER;
  session->SetProperty(std::u16string(win::WideView(name)), std::u16string(win::WideView(value)));
  return ERROR_SUCCESS;
}

MSIHANDLE MsiCreateRecord(UINT fieldCount) {
  if (fieldCount > 65535) return 0;
  // One more than asked for, as field 0 is the template. The fields start out empty.
  return AddHandle(Record(fieldCount + 1));
}

UINT MsiRecordSetStringW(MSIHANDLE record, UINT field, LPCWSTR value) {
  // The lock is held through the assignment because the record lives inside the table, where
  // another thread could close it.
  auto& handles = Handles();
  std::lock_guard guard(handles.lock);
  const auto it = handles.open.find(record);
  auto* fields = it == handles.open.end() ? nullptr : std::get_if<Record>(&it->second);
  if (!fields) return ERROR_INVALID_HANDLE;
  // A record made with a count of 2 accepts fields 0, 1 and 2.
  if (field >= fields->size()) return ERROR_INVALID_PARAMETER;
  (*fields)[field] = std::u16string(win::WideView(value));
  return ERROR_SUCCESS;
}

UINT MsiCloseHandle(MSIHANDLE handle) {
  auto& handles = Handles();
  std::lock_guard guard(handles.lock);
  // For a session this removes only the table entry, not the object. An unknown handle still
  // returns success.
  if (handle != 0) handles.open.erase(handle);
  return ERROR_SUCCESS;
}

int MsiProcessMessage(MSIHANDLE install, INSTALLMESSAGE type, MSIHANDLE record) {
  // Looked up before the block below, because SessionOf takes the same non-recursive mutex and
  // would deadlock inside it.
  auto* session = SessionOf(install);
  std::u16string text;
  {
    auto& handles = Handles();
    std::lock_guard guard(handles.lock);
    const auto it = handles.open.find(record);
    const auto* fields = it == handles.open.end() ? nullptr : std::get_if<Record>(&it->second);
    if (!session || !fields) return -1;
    // The text is a copy, so Process runs after the table lock is released and needs only the
    // session's own lock.
    text = FormatRecord(*fields);
  }
  return session->Process(static_cast<DWORD>(type), text);
}
