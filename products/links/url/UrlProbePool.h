// The URL probes of one check run: every outcome is kept under its exact URL text for the
// rest of the run, so a URL met twice is fetched once. With more than one worker, probes
// asked for ahead run on worker threads; without, a probe runs on the thread that needs
// its outcome. As browsers do, at most a few probes are connected to one server at a time
// (a burst of connections would overflow a small server's queue, and connections it never
// took would time out); probes of other servers go on meanwhile. A probe's time-outs start
// when it connects, not while it waits for its turn. Workers call only the internet
// library.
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
// Probes connected to one server (host and port) at a time: the browsers' figure.
constexpr uint32_t URL_CONNECTIONS_PER_HOST = 6;

class UrlProbePool {
 public:
  // `workers` threads (none for 0 or 1), `perHost` probes at a time to one server.
  explicit UrlProbePool(uint32_t workers, uint32_t perHost = URL_CONNECTIONS_PER_HOST);
  ~UrlProbePool();
  UrlProbePool(const UrlProbePool&) = delete;
  UrlProbePool& operator=(const UrlProbePool&) = delete;

  // Queues a probe of `url` with time-outs of `timeoutMs` for a worker, unless it is known
  // already (nothing without workers).
  void Prefetch(const std::u16string& url, uint32_t timeoutMs);
  // The outcome of `url`: kept, awaited from a worker, or probed now on this thread (once
  // its server has room).
  UrlOutcome Outcome(const std::u16string& url, uint32_t timeoutMs);
  // Forgets the probes no worker has started (a stopped run); one asked for later runs
  // on the asking thread.
  void DropQueued();

 private:
  enum State : uint8_t { QUEUED, RUNNING, DONE };
  struct Entry {
    State state = QUEUED;
    uint32_t timeoutMs = 0;
    std::u16string host;  // empty: the probe connects to no server
    UrlOutcome outcome;
  };
  // The probes of one server: those queued for workers (in the order asked for) and those
  // running. A server is in the ready list while it has queued probes and room for one.
  struct Host {
    std::deque<std::u16string> queued;
    uint32_t running = 0;
    bool ready = false;
  };

  Entry& Find(const std::u16string& url, uint32_t timeoutMs);
  bool HasRoom(const Host& host, const std::u16string& key) const;
  void MarkReady(const std::u16string& key);
  // The next queued probe a worker may start, started; false when none may.
  bool TakeStartable(std::u16string* url);
  void Start(Entry& entry);
  void Work();
  // Probes the started `url` outside the lock and stores its outcome.
  UrlOutcome Run(const std::u16string& url, std::unique_lock<std::mutex>& lock);

  const uint32_t m_perHost;
  std::mutex m_lock;
  std::condition_variable m_changed;  // a probe queued, started or done
  std::map<std::u16string, Entry> m_entries;
  std::map<std::u16string, Host> m_hosts;
  std::deque<std::u16string> m_ready;  // servers, served in turn
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};
