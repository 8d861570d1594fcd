#pragma once

#include "storage.h"
#include "writer_queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace cadernal {

// How the writers of a school share a commit.
struct GroupCommit {
    size_t maxWriters = 64;                     // writers in one transaction at most
    std::chrono::milliseconds maxSpan{20};      // from the group's start, after which no writer joins it
    std::function<void(Storage&)> beforeCommit; // tests: runs in each group's transaction before COMMIT
    std::function<int(int fd)> syncWal;         // tests: syncs the group's SQLite WAL (fdatasync when none)
};

// Group commit: the writers of one school in this process, one at a time in the order they came,
// share one write transaction on one connection and one COMMIT (one disk sync for all of them).
// Each writer's work is a savepoint of its own, undone alone when it fails; a writer that kept its
// work hears of it only once the COMMIT returned, and every writer of a failed COMMIT fails. The
// first writer to come when no group is open begins one; the group commits when nobody waits for
// a turn or when it reaches its bounds, and the writers still waiting begin the next.
class WriteGroup {
public:
    using Opener = std::function<std::unique_ptr<Storage>()>;

    // `open` makes the group's connection when first needed.
    WriteGroup(Opener open, GroupCommit limits);
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

    // Waits for this writer's turn (30 s at most, then StorageError busy), joins the open group
    // (beginning one when none is open) and begins the writer's savepoint: answers the connection
    // that runs the writer's statements until it leaves.
    Storage& join();
    // Ends the turn of the writer that joined, once its savepoint is released (`kept`) or rolled
    // back. A writer that kept its work waits for the group's COMMIT and raises its failure.
    void leave(bool kept);
    // How many writers wait for their turn now.
    size_t waiting();

    // The turns taken so far and how long they were held in all, from join to leave: the write
    // path's serial part, which bounds the saves per second whatever the cores.
    struct TurnTimes {
        uint64_t turns = 0;
        std::chrono::nanoseconds held{0};
    };
    TurnTimes turnTimes() const;

private:
    // How a group's transaction ended, for the writers that wait for it.
    struct Outcome {
        bool done = false;
        std::optional<StorageError> failure; // the COMMIT's; none: stored
        uint64_t sync = 0;                   // the COMMIT's disk sync to wait for (Storage::awaitSync)
        Storage* connection = nullptr;       // that runs the sync
    };

    // Waits for this writer's turn; raises StorageError busy when it does not come in time.
    void takeTurn();
    // Ends this writer's turn and hands it on.
    void passTurn();
    // Begins a group transaction on the connection.
    void beginGroup();
    // Commits the open group (undoes it when nobody kept anything) and tells its writers.
    void endGroup() noexcept;

    Opener open_;        // makes the connection
    GroupCommit limits_; // the group's bounds and the tests' hook

    WriterQueue turns_;                           // the writers, one at a time, first come first
    std::chrono::steady_clock::time_point taken_; // when the writer holding the turn took it
    std::atomic<uint64_t> turnCount_{0};          // turns ended so far
    std::atomic<int64_t> heldNanos_{0};           // their time in all
    std::mutex mutex_;                            // guards the outcomes
    std::condition_variable ended_;               // a group's outcome is known

    // Used only by the writer holding the turn.
    std::unique_ptr<Storage> connection_;           // the group's connection; opened at first use
    bool open_group_ = false;                       // a group transaction is open
    size_t writers_ = 0;                            // writers joined in the open group
    size_t kept_ = 0;                               // of them, those whose work is in it
    std::chrono::steady_clock::time_point started_; // when the open group began
    std::shared_ptr<Outcome> outcome_;              // the open group's
};

} // namespace cadernal
