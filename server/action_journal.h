#pragma once

#include <cstdint>
#include <string>

namespace cadernal {

// A save the server could not be reached for, kept to be sent later under its own id: the action
// request as it travels (the wire encoding), what the teacher sees of it, and the records it
// belongs to (a class and subject), so that later saves of the same records wait behind it.
struct PendingAction {
    std::string actionId;
    std::string request;   // message_codec encoding of the Action request
    std::string descricao; // the teacher's words: what, which class and subject, which day
    std::string escopo;    // the records it writes; saves of one escopo are sent in order
};

// Where a data module keeps the saves it could not send (the teacher's journal of pending saves).
class ActionJournal {
public:
    virtual ~ActionJournal() = default;
    // Keeps the action durably; raises when it could not be kept.
    virtual void keep(const PendingAction& action) = 0;
    // Whether kept saves still wait to be sent: a new save that may wait queues behind them
    // instead of overtaking them (a later mark of a student stored before an earlier one would be
    // overwritten by it).
    virtual bool waiting() const = 0;
    // Whether the placeholder key names a new row a kept save inserts (stored by now or not): a
    // later save that changes or deletes that row waits behind it, and is sent under the key the
    // server gave the row.
    virtual bool knows(int32_t placeholder) const = 0;
    // The lowest placeholder key the kept saves use, 0 when none: new rows take theirs below it,
    // so that a placeholder names one row in the whole journal, across program runs.
    virtual int32_t lowestPlaceholder() const = 0;
};

} // namespace cadernal
