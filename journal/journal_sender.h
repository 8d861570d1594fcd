#pragma once

#include "journal/journal.h"

#include <string>

namespace cadernal {

class TDM;

// What one sending of the journal did.
struct EnvioPendentes {
    int gravadas = 0;          // stored by the server (or found stored: sent before, answer lost)
    int recusadas = 0;         // refused now, kept with the server's reason
    bool interrompido = false; // the link failed (or the login could not be renewed): the rest waits
    std::string erro;          // the link's message when interrompido
};

// Sends the journal's pending saves to the server in the order they were kept, each one action
// under its own id (one round trip each), so a save whose answer was lost is stored once. The
// first link failure stops the sending: what is left waits for the next. A save the server
// refuses stays in the journal with its reason, and the later saves of the same records (its
// escopo: a class and subject) wait behind it until the teacher discards it, since they were
// typed over it; saves of other records go on. New rows stored take their keys in the data
// module's datasets, and a later save that changes or deletes one of them is sent under that key
// (kept in the journal with the stored save, so it holds across a program closed in between); it
// waits while the row's own save waits.
class JournalSender {
public:
    JournalSender(TDM& dm, Journal& journal) : dm_(dm), journal_(journal) {}

    // Nothing when a sending is already running (a renewed login asks the server meanwhile).
    EnvioPendentes sendAll();

private:
    TDM& dm_;
    Journal& journal_;
    bool sending_ = false;
};

} // namespace cadernal
