#include "wal_checkpointer.h"

#include "writer_queue.h"

#include <sqlite3.h>

#include <chrono>

namespace cadernal {

namespace {

// The WAL's length, in frames, past which it is started over (16 MB of 4 KB pages).
const int kStartOverFrames = 4000;
// How long the start-over waits for its turn among the writers, and then for the readers of the
// WAL's old frames: past either it gives up, and the next checkpoint tries again.
const std::chrono::milliseconds kTurnWait(5'000);
const int kReadersWaitMs = 200;

} // namespace

WalCheckpointer::WalCheckpointer(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // A connection learns that the file is in WAL mode from its first read; until then it has no
    // WAL to checkpoint.
    sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_, kReadersWaitMs);
    writers_ = WriterQueue::of(path);
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_one();
    if (thread_.joinable())
        thread_.join();
    sqlite3_close(db_);
}

void WalCheckpointer::request() {
    {
        std::lock_guard lock(mutex_);
        due_ = true;
    }
    asked_.notify_one();
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return due_ || stopping_; });
        if (stopping_)
            return;
        due_ = false;
        lock.unlock();
        int frames = 0;
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
        if (frames >= kStartOverFrames)
            startOver();
        lock.lock();
    }
}

void WalCheckpointer::startOver() {
    if (!writers_->enter(kTurnWait))
        return;
    // The passive copy above left only the frames committed meanwhile. Once they are copied and no
    // reader needs the WAL, a reader takes the database file alone, and the next writer writes from
    // the WAL's start: its pages stay in the file cache instead of the file growing without end.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    writers_->leave();
}

} // namespace cadernal
