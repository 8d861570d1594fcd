#pragma once

#include "delta.h"
#include "record_store.h"

#include <map>
#include <string>
#include <vector>

namespace cadernal {

// Identifies a row for as long as the dataset stays open.
using Bookmark = uint32_t;

// One change waiting in the change log, with the provider's error of the last apply.
struct PendingChange {
    DeltaRow::Kind kind = DeltaRow::Kind::Insert;
    Bookmark bookmark = 0; // 0 for a deleted row
    std::string error;     // empty until an apply refused the row
};

// A change log on its way to the provider: the delta and, for each of its rows, the row it
// came from.
struct OutgoingChanges {
    Delta delta;
    std::vector<uint32_t> rowIds;
};

// A stored field as the delta sees it.
struct DeltaField {
    std::string name;
    size_t slot = 0;
    bool key = false;
};

// The changes of a dataset not yet applied to its provider. Inserted and modified
// rows are marked in the record store itself; this keeps the deleted rows and the
// provider's refusals, and turns both into a Delta and back.
class ChangeLog {
public:
    void clear();
    // A row left the store: one the provider never saw leaves no trace.
    void recordDeletion(Record record);
    int count(const RecordStore& store) const;
    std::vector<PendingChange> pending(const RecordStore& store) const;
    // The delta of the written fields; ids (when given) receives each delta row's row id.
    Delta build(const RecordStore& store, const std::vector<DeltaField>& written,
                std::vector<uint32_t>* ids) const;
    // Takes what the provider answered for a delta built with ids: refused rows keep
    // their change and message; when it stopped on more than maxErrors refusals, the
    // rows after the last refused one were never tried and stay without a message;
    // every other change leaves the log.
    void merge(RecordStore& store, const std::vector<uint32_t>& ids, const std::vector<ApplyError>& errors,
               int maxErrors);

private:
    // A row deleted from the provider's rows: the values that locate it there.
    struct DeletedRecord {
        std::vector<Cell> original;
        uint32_t id = 0;
    };

    std::vector<DeletedRecord> deleted_;
    std::map<uint32_t, std::string> errors_; // provider's refusal per row id (deleted rows too)
};

} // namespace cadernal
