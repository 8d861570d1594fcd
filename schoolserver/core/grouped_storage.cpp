/*
 * Sends each statement to current_, the session's own connection or the group's. An outermost
 * write transaction moves current_ to the group's connection, and the last commit or rollback
 * moves it back. Every other begin, including inner levels and read transactions, goes to whatever
 * current_ already is. depth_ counts the open levels, and the group is left once, when depth_
 * drops to zero.
 */
#include "grouped_storage.h"

#include <stdexcept>

namespace cadernal {

GroupedStorage::GroupedStorage(std::unique_ptr<Storage> own, std::shared_ptr<WriteGroup> group)
    : own_(std::move(own)), group_(std::move(group)), current_(own_.get()) {}

// Undoing every open level also leaves the group when a write transaction was still open, so a
// dropped session does not stay joined.
GroupedStorage::~GroupedStorage() {
    while (depth_ > 0)
        rollback();
}

int64_t GroupedStorage::execute(std::string_view sql, const NamedValues& params) {
    return current_->execute(sql, params);
}

QueryResult GroupedStorage::query(std::string_view sql, const NamedValues& params) {
    return current_->query(sql, params);
}

void GroupedStorage::executeAll(const std::vector<Statement>& statements) {
    current_->executeAll(statements);
}

std::vector<QueryResult> GroupedStorage::queryAll(const std::vector<Statement>& statements) {
    return current_->queryAll(statements);
}

void GroupedStorage::executeHeld(const std::vector<Statement>& statements) {
    current_->executeHeld(statements);
}

bool GroupedStorage::holdsStatements() const {
    // The group's connection is of the same backend as the session's own.
    return own_->holdsStatements();
}

void GroupedStorage::executeScript(std::string_view sql) {
    current_->executeScript(sql);
}

void GroupedStorage::begin(TransactionKind kind) {
    if (depth_ == 0 && kind == TransactionKind::Write)
        current_ = &group_->join();
    else
        current_->begin(kind);
    ++depth_;
}

void GroupedStorage::commit() {
    if (depth_ == 0)
        throw std::logic_error("commit without a transaction");
    // A failed release leaves the level to its owner's rollback, as a failed commit does.
    current_->commit();
    // Inner commits, and outermost commits of transactions on the own connection, stop here; only
    // the last commit of a grouped transaction leaves the group.
    if (--depth_ > 0 || current_ == own_.get())
        return;
    current_ = own_.get();
    group_->leave(true);
}

void GroupedStorage::rollback() noexcept {
    if (depth_ == 0)
        return;
    // Read before the rollback and the decrement, because inGroup needs depth_ above zero.
    const bool grouped = inGroup();
    current_->rollback();
    if (--depth_ > 0)
        return;
    current_ = own_.get();
    if (grouped)
        group_->leave(false);
}

} // namespace cadernal
