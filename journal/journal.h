#pragma once

#include "server/action_journal.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace cadernal {

// One save of the journal, in the order it was kept.
struct JournalEntry {
    enum class Estado { Pendente, Recusada };

    int64_t seq = 0;       // the order of keeping
    std::string actionId;  // the id it travels under, every time
    std::string request;   // the action request, wire encoding
    std::string descricao; // what the teacher reads
    std::string escopo;    // the records it writes
    std::string criado;    // when it was kept, dd/mm/yyyy hh:nn:ss
    Estado estado = Estado::Pendente;
    std::string motivo; // the server's reason, for a refused one
};

// The teacher's journal of pending saves: one SQLite file in the settings folder, readable and
// writable by its user only (0600), each save written durably before the teacher is told it is
// pending. A save leaves it only when the server stored it or the teacher discarded it after the
// server refused it. Raises std::runtime_error (Portuguese message) when the file fails.
class Journal : public ActionJournal {
public:
    explicit Journal(std::string path);
    ~Journal() override;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void keep(const PendingAction& action) override;
    bool waiting() const override { return count(JournalEntry::Estado::Pendente) > 0; }

    std::vector<JournalEntry> entries() const; // in order
    int count(JournalEntry::Estado estado) const;
    // The server refused the save: it stays, with the reason, until the teacher discards it.
    void refuse(int64_t seq, const std::string& motivo);
    // The save is stored by the server, or discarded by the teacher.
    void remove(int64_t seq);

    const std::string& path() const { return path_; }

private:
    void exec(const char* sql) const;
    [[noreturn]] void fail(const std::string& what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
};

} // namespace cadernal
