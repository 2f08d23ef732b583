// Outcomes are keyed by the exact URL text. A queued probe that its caller needs before a
// worker took it is run by the caller, so nobody waits on an idle queue.
#include "url/UrlProbePool.h"

UrlProbePool::UrlProbePool(uint32_t workers) {
  if (workers <= 1) return;
  for (uint32_t index = 0; index < workers; ++index) m_workers.emplace_back([this] { Work(); });
}

UrlProbePool::~UrlProbePool() {
  {
    std::lock_guard guard(m_lock);
    m_stopping = true;
  }
  m_queued.notify_all();
  for (auto& worker : m_workers) worker.join();
}

void UrlProbePool::Prefetch(const std::u16string& url, uint32_t timeoutMs) {
  if (m_workers.empty()) return;
  {
    std::lock_guard guard(m_lock);
    if (!m_entries.emplace(url, Entry{QUEUED, timeoutMs, {}}).second) return;
    m_queue.push_back(url);
  }
  m_queued.notify_one();
}

UrlOutcome UrlProbePool::Outcome(const std::u16string& url, uint32_t timeoutMs) {
  std::unique_lock lock(m_lock);
  Entry& entry = m_entries.emplace(url, Entry{QUEUED, timeoutMs, {}}).first->second;  // a new one is taken below
  if (entry.state == QUEUED) return Run(url, lock);
  m_done.wait(lock, [&] { return entry.state == DONE; });
  return entry.outcome;
}

void UrlProbePool::DropQueued() {
  std::lock_guard guard(m_lock);
  m_queue.clear();
}

UrlOutcome UrlProbePool::Run(const std::u16string& url, std::unique_lock<std::mutex>& lock) {
  Entry& started = m_entries[url];
  started.state = RUNNING;
  const uint32_t timeoutMs = started.timeoutMs;
  lock.unlock();
  UrlOutcome outcome = ProbeUrl(url, timeoutMs);
  lock.lock();
  Entry& entry = m_entries[url];
  entry.outcome = outcome;
  entry.state = DONE;
  m_done.notify_all();
  return outcome;
}

void UrlProbePool::Work() {
  std::unique_lock lock(m_lock);
  for (;;) {
    m_queued.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
    if (m_stopping) return;
    const std::u16string url = std::move(m_queue.front());
    m_queue.pop_front();
    if (m_entries[url].state == QUEUED) Run(url, lock);
  }
}
