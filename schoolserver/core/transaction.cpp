/*
 * The destructor rolls back unless commit returned: a commit that raises leaves open_ true.
 */
#include "transaction.h"

namespace cadernal {

Transaction::Transaction(Storage& storage, TransactionKind kind) : storage_(storage) {
    storage_.begin(kind);
}

Transaction::~Transaction() {
    if (open_)
        storage_.rollback();
}

void Transaction::commit() {
    storage_.commit();
    open_ = false;
}

} // namespace cadernal
