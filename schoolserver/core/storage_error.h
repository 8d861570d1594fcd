#pragma once

#include "dataset/provider.h"

#include <string>

namespace cadernal {

// A database failure: class "EDatabaseError" with a Portuguese message a client may read; the
// backend's own result code and text (table, column and constraint names) are kept for the log.
class StorageError : public ServerError {
public:
    StorageError(int nativeCode, const std::string& message, std::string detail = {})
        : ServerError("EDatabaseError", message), nativeCode_(nativeCode), detail_(std::move(detail)) {}
    int nativeCode() const { return nativeCode_; }
    // The backend's text of the failure: for the server's log, never for a reply.
    const std::string& detail() const { return detail_; }

private:
    int nativeCode_;     // the backend's result code (SQLITE_BUSY, SQLSTATE ...)
    std::string detail_; // the backend's message
};

} // namespace cadernal
