#pragma once

#include "server/action_journal.h"

#include "dataset/delta.h"

#include <cstdint>
#include <optional>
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

// Why a kept save that changes a new row whose own save was discarded can never be sent.
inline constexpr const char* kMotivoRegistroDescartado =
    "Este lançamento altera um registro novo cuja gravação pendente foi descartada sem chegar ao "
    "servidor: ele não pode mais ser enviado. Descarte-o e digite de novo.";

// Why one that changes a new row the server stored without telling its key cannot be sent.
inline constexpr const char* kMotivoRegistroSemChave =
    "Este lançamento altera um registro novo que o servidor gravou sem informar a chave dele: ele não "
    "pode ser enviado. Descarte-o e digite de novo.";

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

    // Keeps the save with the placeholders of the new rows it inserts (one transaction).
    void keep(const PendingAction& action) override;
    bool waiting() const override { return count(JournalEntry::Estado::Pendente) > 0; }
    bool knows(int32_t placeholder) const override;
    int32_t lowestPlaceholder() const override;

    std::vector<JournalEntry> entries() const; // in order
    int count(JournalEntry::Estado estado) const;
    // The key the server gave the new row of that placeholder; none while its save is not stored.
    std::optional<int32_t> key(int32_t placeholder) const;
    // The server refused the save: it stays, with the reason, until the teacher discards it.
    void refuse(int64_t seq, const std::string& motivo);
    // The server stored the save and gave its new rows these keys: it leaves, and the keys stay for
    // the later saves that name those rows, in one transaction, so a program closed before they
    // are sent still sends them rightly. A save naming a new row of it that got no key is refused
    // with kMotivoRegistroSemChave; answers how many were.
    int stored(int64_t seq, const std::vector<AssignedKey>& keys);
    // The teacher discards a save: it leaves with its new rows, and the saves still pending that
    // change one of those rows, which can never be sent now, are refused with
    // kMotivoRegistroDescartado (one transaction). Answers how many were.
    int discard(int64_t seq);

    const std::string& path() const { return path_; }

private:
    class Transaction;

    void exec(const char* sql) const;
    // A new row the journal holds: none when it holds no such row; inside, its key once stored.
    std::optional<std::optional<int32_t>> novo(int32_t placeholder) const;
    // The placeholders of the save's new rows that have no key.
    std::vector<int32_t> newRowsOf(int64_t seq) const;
    // The save leaves with its new rows that have no key.
    void leave(int64_t seq);
    // Refuses, with the reason, every save still pending that names one of these placeholders;
    // answers how many.
    int refuseNaming(const std::vector<int32_t>& placeholders, const char* motivo);
    // An empty journal forgets the keys it kept: no save is left to name them.
    void forgetKeysWhenEmpty();
    [[noreturn]] void fail(const std::string& what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
};

} // namespace cadernal
