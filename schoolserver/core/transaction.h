#pragma once

#include "storage.h"

namespace cadernal {

// A write transaction on a storage connection: rolled back when it goes out of scope uncommitted.
class Transaction {
public:
    explicit Transaction(Storage& storage);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Storage& storage_; // the connection the transaction runs on
    bool open_ = true; // false once committed
};

} // namespace cadernal
