#pragma once

#include "storage_error.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace cadernal {

// Syncs a file descriptor to the disk: 0 or an errno (fdatasync by default; tests replace it).
using SyncFile = std::function<int(int fd)>;

// Syncs a SQLite file's WAL to the disk on a thread of its own, for a connection whose commits
// write their WAL frames without syncing them (synchronous=NORMAL): the writers of a commit are
// answered once a sync that began after it ended, while the next commit already runs. A sync that
// fails fails every commit it covered and every later one: frames lost from the page cache would
// break the WAL's checksum chain, and the commits after them would not survive a crash either.
class WalSyncer {
public:
    // `databasePath`'s WAL ("-wal") is opened at the first sync.
    WalSyncer(std::string databasePath, SyncFile sync);
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // Asks for a sync that begins after this call; answers the ticket to wait for it with.
    uint64_t request();
    // Waits until a sync covering the ticket ended; raises StorageError when it failed.
    void wait(uint64_t ticket);

private:
    void run();
    // Syncs the WAL; answers 0 or an errno.
    int syncOnce();

    std::string walPath_; // the WAL file
    SyncFile sync_;       // how a descriptor is synced
    int fd_ = -1;         // the WAL, opened at the first sync

    std::mutex mutex_;
    std::condition_variable asked_;       // a sync was asked for, or the owner goes
    std::condition_variable synced_;      // a sync ended
    uint64_t requested_ = 0;              // the last ticket handed out
    uint64_t tried_ = 0;                  // the last ticket a sync was begun for
    uint64_t durable_ = 0;                // every ticket up to this one is on the disk
    std::optional<StorageError> failure_; // the first sync that failed; then every later ticket fails
    bool stopping_ = false;               // the owner goes
    std::thread thread_;                  // runs the syncs
};

} // namespace cadernal
