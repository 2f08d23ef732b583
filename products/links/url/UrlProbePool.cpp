// Outcomes are keyed by the exact URL text. A queued probe that its caller needs before a
// worker took it is run by the caller once its server has room, so nobody waits on an idle
// queue. Workers take the servers that have room in turn, each server's probes in the order
// they were asked for.
#include "url/UrlProbePool.h"

UrlProbePool::UrlProbePool(uint32_t workers, uint32_t perHost) : m_perHost(perHost) {
  if (workers <= 1) return;
  for (uint32_t index = 0; index < workers; ++index) m_workers.emplace_back([this] { Work(); });
}

UrlProbePool::~UrlProbePool() {
  {
    std::lock_guard guard(m_lock);
    m_stopping = true;
  }
  m_changed.notify_all();
  for (auto& worker : m_workers) worker.join();
}

void UrlProbePool::Prefetch(const std::u16string& url, uint32_t timeoutMs) {
  if (m_workers.empty()) return;
  {
    std::lock_guard guard(m_lock);
    if (m_entries.count(url)) return;
    const Entry& entry = Find(url, timeoutMs);
    m_hosts[entry.host].queued.push_back(url);
    MarkReady(entry.host);
  }
  m_changed.notify_all();
}

UrlOutcome UrlProbePool::Outcome(const std::u16string& url, uint32_t timeoutMs) {
  std::unique_lock lock(m_lock);
  Entry& entry = Find(url, timeoutMs);
  m_changed.wait(lock, [&] { return entry.state != QUEUED || HasRoom(m_hosts[entry.host], entry.host); });
  if (entry.state == QUEUED) {
    Start(entry);
    return Run(url, lock);
  }
  m_changed.wait(lock, [&] { return entry.state == DONE; });
  return entry.outcome;
}

void UrlProbePool::DropQueued() {
  std::lock_guard guard(m_lock);
  for (auto& [key, host] : m_hosts) {
    host.queued.clear();
    host.ready = false;
  }
  m_ready.clear();
}

UrlProbePool::Entry& UrlProbePool::Find(const std::u16string& url, uint32_t timeoutMs) {
  const auto found = m_entries.find(url);
  if (found != m_entries.end()) return found->second;
  Entry entry;
  entry.timeoutMs = timeoutMs;
  entry.host = UrlProbeHost(url);
  return m_entries.emplace(url, std::move(entry)).first->second;
}

bool UrlProbePool::HasRoom(const Host& host, const std::u16string& key) const {
  return key.empty() || host.running < m_perHost;
}

void UrlProbePool::MarkReady(const std::u16string& key) {
  Host& host = m_hosts[key];
  if (host.ready || host.queued.empty() || !HasRoom(host, key)) return;
  host.ready = true;
  m_ready.push_back(key);
}

bool UrlProbePool::TakeStartable(std::u16string* url) {
  while (!m_ready.empty()) {
    const std::u16string key = std::move(m_ready.front());
    m_ready.pop_front();
    Host& host = m_hosts[key];
    host.ready = false;
    // Probes their callers ran meanwhile are no longer queued.
    while (!host.queued.empty() && m_entries.find(host.queued.front())->second.state != QUEUED)
      host.queued.pop_front();
    if (host.queued.empty() || !HasRoom(host, key)) continue;
    *url = std::move(host.queued.front());
    host.queued.pop_front();
    Start(m_entries.find(*url)->second);
    MarkReady(key);  // its next probe after those of the other servers
    return true;
  }
  return false;
}

void UrlProbePool::Start(Entry& entry) {
  entry.state = RUNNING;
  ++m_hosts[entry.host].running;
}

UrlOutcome UrlProbePool::Run(const std::u16string& url, std::unique_lock<std::mutex>& lock) {
  Entry& entry = m_entries.find(url)->second;  // entries stay where they are
  const uint32_t timeoutMs = entry.timeoutMs;
  lock.unlock();
  UrlOutcome outcome = ProbeUrl(url, timeoutMs);
  lock.lock();
  entry.outcome = std::move(outcome);
  entry.state = DONE;
  --m_hosts[entry.host].running;
  MarkReady(entry.host);
  m_changed.notify_all();
  return entry.outcome;
}

void UrlProbePool::Work() {
  std::unique_lock lock(m_lock);
  for (;;) {
    std::u16string url;
    bool took = false;
    m_changed.wait(lock, [&] { return m_stopping || (took = TakeStartable(&url)); });
    if (!took) return;
    Run(url, lock);
  }
}
