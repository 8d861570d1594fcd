#include "transaction.h"

namespace cadernal {

Transaction::Transaction(Storage& storage) : storage_(storage) {
    storage_.begin();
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
