// The URL probes of one check run: every outcome is kept under its exact URL text for the
// rest of the run, so a URL met twice is fetched once. With more than one worker, probes
// asked for ahead run on worker threads; without, a probe runs on the thread that needs
// its outcome. Workers call only the internet library.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "url/UrlProbe.h"

// Workers of a run: the [Quessel] "URLConcurrency" setting's default; 1 probes serially.
constexpr uint32_t URL_CONCURRENCY_DEFAULT = 16;

class UrlProbePool {
 public:
  // `workers` threads (none for 0 or 1).
  explicit UrlProbePool(uint32_t workers);
  ~UrlProbePool();
  UrlProbePool(const UrlProbePool&) = delete;
  UrlProbePool& operator=(const UrlProbePool&) = delete;

  // Queues a probe of `url` with time-outs of `timeoutMs` for a worker, unless it is known
  // already (nothing without workers).
  void Prefetch(const std::u16string& url, uint32_t timeoutMs);
  // The outcome of `url`: kept, awaited from a worker, or probed now on this thread.
  UrlOutcome Outcome(const std::u16string& url, uint32_t timeoutMs);
  // Forgets the probes no worker has started (a stopped run); one asked for later runs
  // on the asking thread.
  void DropQueued();

 private:
  enum State : uint8_t { QUEUED, RUNNING, DONE };
  struct Entry {
    State state = QUEUED;
    uint32_t timeoutMs = 0;
    UrlOutcome outcome;
  };
  void Work();
  // Probes `url` outside the lock and stores its outcome.
  UrlOutcome Run(const std::u16string& url, std::unique_lock<std::mutex>& lock);

  std::mutex m_lock;
  std::condition_variable m_queued;
  std::condition_variable m_done;
  std::map<std::u16string, Entry> m_entries;
  std::deque<std::u16string> m_queue;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};
