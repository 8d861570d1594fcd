#pragma once

#include "storage.h"
#include "write_group.h"

#include <memory>

namespace cadernal {

// A session's connection whose write transactions join the school's write group: reads, read
// transactions and statements outside a transaction run on the session's own connection; a write
// transaction runs on the group's, inside a savepoint of its own, and its commit returns once the
// group's COMMIT did (raising when it failed). Nested transactions nest where the outer one runs.
class GroupedStorage : public Storage {
public:
    GroupedStorage(std::unique_ptr<Storage> own, std::shared_ptr<WriteGroup> group);
    ~GroupedStorage() override;
    GroupedStorage(const GroupedStorage&) = delete;
    GroupedStorage& operator=(const GroupedStorage&) = delete;

    int64_t execute(std::string_view sql, const NamedValues& params = {}) override;
    QueryResult query(std::string_view sql, const NamedValues& params = {}) override;
    void executeAll(const std::vector<Statement>& statements) override;
    std::vector<QueryResult> queryAll(const std::vector<Statement>& statements) override;
    void executeHeld(const std::vector<Statement>& statements) override;
    bool holdsStatements() const override;
    bool heldUnconfirmed() const override { return current_->heldUnconfirmed(); }
    void executeScript(std::string_view sql) override;
    void begin(TransactionKind kind) override;
    void commit() override;
    void rollback() noexcept override;

private:
    bool inGroup() const { return depth_ > 0 && current_ != own_.get(); }

    std::unique_ptr<Storage> own_;      // the session's connection
    std::shared_ptr<WriteGroup> group_; // the school's writers
    Storage* current_;                  // where statements run now: own_, or the group's connection
    int depth_ = 0;                     // transactions open, the outer one included
};

} // namespace cadernal
