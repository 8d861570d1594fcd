#include "wal_syncer.h"

#include "storage_message.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace cadernal {

WalSyncer::WalSyncer(std::string databasePath, SyncFile sync)
    : walPath_(std::move(databasePath) + "-wal"), sync_(std::move(sync)) {
    if (!sync_)
        sync_ = [](int fd) { return ::fdatasync(fd) == 0 ? 0 : errno; };
    thread_ = std::thread([this] { run(); });
}

WalSyncer::~WalSyncer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_one();
    thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

uint64_t WalSyncer::request() {
    uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = ++requested_;
    }
    asked_.notify_one();
    return ticket;
}

void WalSyncer::wait(uint64_t ticket) {
    std::unique_lock lock(mutex_);
    synced_.wait(lock, [&] { return durable_ >= ticket || failure_; });
    if (durable_ < ticket)
        throw StorageError(*failure_);
}

int WalSyncer::syncOnce() {
    if (fd_ < 0)
        fd_ = ::open(walPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return errno;
    return sync_(fd_);
}

void WalSyncer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return requested_ > tried_ || stopping_; });
        // Tickets still waiting when the owner goes belong to nobody: their writers left with it.
        if (stopping_)
            return;
        // Every ticket handed out so far was handed out after its commit returned: this sync,
        // begun now, covers them all.
        const uint64_t covered = requested_;
        tried_ = covered;
        if (failure_)
            continue; // its waiters fail already
        lock.unlock();
        const int error = syncOnce();
        lock.lock();
        if (error == 0)
            durable_ = covered;
        else
            failure_ = StorageError(SQLITE_IOERR_FSYNC, StorageMessage(SQLITE_IOERR_FSYNC),
                                    "o WAL não foi gravado no disco: " + std::string(std::strerror(error)));
        synced_.notify_all();
    }
}

} // namespace cadernal
