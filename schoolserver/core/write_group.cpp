#include "write_group.h"

#include "storage_message.h"

#include <sqlite3.h>

namespace cadernal {

namespace {

// How long a writer waits for its turn before it is refused as busy: as long as a lone writer
// waits for SQLite's lock or PostgreSQL's.
const std::chrono::milliseconds kTurnWait(30'000);

} // namespace

WriteGroup::WriteGroup(Opener open, GroupCommit limits)
    : open_(std::move(open)), limits_(std::move(limits)) {}

WriteGroup::~WriteGroup() {
    // Every writer left before the school goes: a group still open here kept nobody waiting.
    if (open_group_ && connection_)
        connection_->rollback();
}

void WriteGroup::takeTurn() {
    if (!turns_.enter(kTurnWait))
        throw StorageError(SQLITE_BUSY, StorageMessage(SQLITE_BUSY),
                           "a vez de gravar não chegou em " + std::to_string(kTurnWait.count() / 1000) +
                               " s");
    taken_ = std::chrono::steady_clock::now();
}

void WriteGroup::passTurn() {
    heldNanos_ +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - taken_)
            .count();
    ++turnCount_;
    turns_.leave();
}

WriteGroup::TurnTimes WriteGroup::turnTimes() const {
    return {turnCount_, std::chrono::nanoseconds(heldNanos_)};
}

size_t WriteGroup::waiting() {
    return turns_.waiting();
}

void WriteGroup::beginGroup() {
    if (!connection_)
        connection_ = open_();
    connection_->begin(TransactionKind::Write);
    open_group_ = true;
    writers_ = kept_ = 0;
    started_ = std::chrono::steady_clock::now();
    outcome_ = std::make_shared<Outcome>();
}

Storage& WriteGroup::join() {
    takeTurn();
    try {
        if (open_group_) {
            try {
                connection_->begin(TransactionKind::Write);
                ++writers_;
                return *connection_;
            } catch (const StorageError&) {
                // The database undid the group's transaction (a full disk, an I/O error): the
                // writers in it fail with its COMMIT, and this one begins the next group.
                endGroup();
            }
        }
        beginGroup();
        connection_->begin(TransactionKind::Write);
        ++writers_;
        return *connection_;
    } catch (...) {
        if (open_group_)
            endGroup();
        passTurn();
        throw;
    }
}

void WriteGroup::leave(bool kept) {
    const std::shared_ptr<Outcome> outcome = outcome_;
    kept_ += kept;
    const bool full =
        writers_ >= limits_.maxWriters || std::chrono::steady_clock::now() - started_ >= limits_.maxSpan;
    // Nobody to share the COMMIT with: waiting longer would only delay this group's writers.
    if (full || waiting() == 0)
        endGroup();
    passTurn();
    if (!kept)
        return; // nothing of it is in the group: its failure is told already
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return outcome->done; });
    if (outcome->failure)
        throw StorageError(*outcome->failure);
    lock.unlock();
    // The next group runs meanwhile; this writer is answered only once its frames are on the disk.
    outcome->connection->awaitSync(outcome->sync);
}

void WriteGroup::endGroup() noexcept {
    open_group_ = false;
    std::optional<StorageError> failure;
    uint64_t sync = 0;
    try {
        if (kept_ == 0) {
            connection_->rollback();
        } else {
            if (limits_.beforeCommit)
                limits_.beforeCommit(*connection_);
            sync = connection_->commitBeforeSync();
        }
    } catch (const StorageError& e) {
        failure = e;
    } catch (const std::exception& e) {
        failure = StorageError(SQLITE_ERROR, StorageMessage(SQLITE_ERROR), e.what());
    }
    if (failure)
        connection_->rollback(); // a COMMIT that failed leaves the transaction to its owner
    {
        std::lock_guard lock(mutex_);
        outcome_->failure = std::move(failure);
        outcome_->sync = sync;
        outcome_->connection = connection_.get();
        outcome_->done = true;
    }
    ended_.notify_all();
}

} // namespace cadernal
