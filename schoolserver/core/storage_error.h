#pragma once

#include "dataset/provider.h"

#include <string>

namespace cadernal {

// A database failure: class "EDatabaseError", the backend's own result code kept for logs.
class StorageError : public ServerError {
public:
    StorageError(int nativeCode, const std::string& message)
        : ServerError("EDatabaseError", message), nativeCode_(nativeCode) {}
    int nativeCode() const { return nativeCode_; }

private:
    int nativeCode_; // the backend's result code (SQLITE_BUSY, SQLSTATE ...)
};

} // namespace cadernal
