#pragma once

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace cadernal {

// Writers let in one at a time in the order they came: a school's write group, or every writer of
// one database file in this process (`of`). SQLite has one writer per file; without the queue every
// other writer polls the lock in its busy handler, sleeping while the lock stands free, and the
// unluckiest are refused after the timeout.
class WriterQueue {
public:
    // The queue of the file at `path`, shared by every connection of this process to that file.
    static std::shared_ptr<WriterQueue> of(const std::string& path);

    // Waits for this writer's turn; false when it does not come before `timeout`.
    bool enter(std::chrono::milliseconds timeout);
    // Ends the turn and hands it to the writer that came next.
    void leave();
    // How many writers wait for their turn now.
    size_t waiting();

private:
    // One writer waiting: woken alone when its turn comes.
    struct Waiter {
        std::condition_variable turn;
        bool admitted = false;
    };

    std::mutex mutex_;
    bool taken_ = false;         // a writer has its turn
    std::list<Waiter*> waiting_; // the writers waiting, first come first
};

} // namespace cadernal
