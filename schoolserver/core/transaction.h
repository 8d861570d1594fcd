#pragma once

#include "storage.h"

namespace cadernal {

// A transaction on a storage connection, a write one unless told otherwise: rolled back when it
// goes out of scope uncommitted. Opened inside another, it nests (see Storage::begin).
class Transaction {
public:
    explicit Transaction(Storage& storage, TransactionKind kind = TransactionKind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Storage& storage_; // the connection the transaction runs on
    bool open_ = true; // false once committed
};

} // namespace cadernal
