/*
 * Grants one writer at a time a turn, in arrival order, and maps each database file's path to one
 * queue shared in this process. A writer calls enter, which takes a free turn at once or parks a
 * Waiter on the list until leave hands it the turn or the timeout passes. All state is guarded by
 * mutex_, and each Waiter lives on the stack of the enter call that waits on it.
 */
#include "writer_queue.h"

#include <filesystem>
#include <map>

namespace cadernal {

std::shared_ptr<WriterQueue> WriterQueue::of(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<WriterQueue>> queues;
    std::error_code ignored;
    // Two spellings of one file, such as "./a.db" and "a.db", give one key; when weakly_canonical
    // fails it returns an empty path, and the path as given becomes the key.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ignored);
    const std::string key = canonical.empty() ? path : canonical.string();
    std::lock_guard lock(mutex);
    // Entries whose queue every holder has released are dropped on each call, so a later call for
    // that path makes a fresh queue.
    std::erase_if(queues, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<WriterQueue>& entry = queues[key];
    std::shared_ptr<WriterQueue> queue = entry.lock();
    if (!queue) {
        queue = std::make_shared<WriterQueue>();
        entry = queue;
    }
    return queue;
}

bool WriterQueue::enter(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The turn is taken at once only when it is free and nobody waits, so a newcomer never passes
    // a waiter.
    if (!taken_ && waiting_.empty()) {
        taken_ = true;
        return true;
    }
    Waiter me;
    const auto place = waiting_.insert(waiting_.end(), &me);
    // On timeout the waiter removes itself while holding the lock leave needs, so leave can never
    // pick a Waiter whose frame has returned.
    if (me.turn.wait_for(lock, timeout, [&] { return me.admitted; }))
        return true;
    waiting_.erase(place);
    return false;
}

void WriterQueue::leave() {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) {
        taken_ = false;
        return;
    }
    // The turn passes straight to the next writer: a newcomer cannot slip in ahead of it.
    Waiter* next = waiting_.front();
    waiting_.pop_front();
    next->admitted = true;
    next->turn.notify_one();
}

size_t WriterQueue::waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

} // namespace cadernal
