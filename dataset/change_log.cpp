/*
 * Turns the pending changes of a record store into a Delta for the provider, and folds the
 * provider's answer back into the store and the log. build walks the store in its current order:
 * an inserted row carries every written field, a modified row carries its changed fields plus the
 * original values that locate it, and each deleted row carries only its locating values. When
 * build is given ids, they run parallel to the delta rows. merge needs those same ids to map each
 * refused delta row back to its row id, then clears everything the provider accepted.
 */
#include "change_log.h"

#include <algorithm>

namespace cadernal {

namespace {

// Pairs each field's name with the value in its slot; every slot must lie inside cells.
NamedValues named(const std::vector<const DeltaField*>& fields, const std::vector<Cell>& cells) {
    NamedValues values;
    for (const DeltaField* f : fields)
        values.emplace_back(f->name, cells[f->slot].value());
    return values;
}

} // namespace

void ChangeLog::clear() {
    deleted_.clear();
    errors_.clear();
}

// A modified row is logged with its original cells, since those are what the provider holds; an
// unchanged row is logged with its current cells.
void ChangeLog::recordDeletion(Record record) {
    if (record.status == RowStatus::Inserted)
        errors_.erase(record.id);
    else
        deleted_.push_back(
            {record.status == RowStatus::Modified ? std::move(record.original) : std::move(record.cells),
             record.id});
}

// Deleted rows plus every store row marked Inserted or Modified.
int ChangeLog::count(const RecordStore& store) const {
    int count = int(deleted_.size());
    for (size_t pos = 0; pos < store.size(); ++pos)
        count += store.at(pos).status != RowStatus::Unchanged;
    return count;
}

std::vector<PendingChange> ChangeLog::pending(const RecordStore& store) const {
    auto errorOf = [this](uint32_t id) {
        auto it = errors_.find(id);
        return it == errors_.end() ? std::string() : it->second;
    };
    std::vector<PendingChange> changes;
    for (size_t pos = 0; pos < store.size(); ++pos) {
        const Record& r = store.at(pos);
        if (r.status != RowStatus::Unchanged)
            changes.push_back(
                {r.status == RowStatus::Inserted ? DeltaRow::Kind::Insert : DeltaRow::Kind::Modify, r.id,
                 errorOf(r.id)});
    }
    // A deleted row is no longer in the store, so it has no bookmark and reports 0.
    for (const DeletedRecord& d : deleted_)
        changes.push_back({DeltaRow::Kind::Delete, 0, errorOf(d.id)});
    return changes;
}

Delta ChangeLog::build(const RecordStore& store, const std::vector<DeltaField>& written,
                       std::vector<uint32_t>* ids) const {
    std::vector<const DeltaField*> all, keys;
    for (const DeltaField& f : written) {
        all.push_back(&f);
        if (f.key)
            keys.push_back(&f);
    }
    // The provider finds a stored row by its key fields, or by every field when none is a key.
    const std::vector<const DeltaField*>& locators = keys.empty() ? all : keys;
    Delta delta;
    auto add = [&](DeltaRow row, uint32_t id) {
        delta.rows.push_back(std::move(row));
        if (ids)
            ids->push_back(id);
    };
    for (size_t pos = 0; pos < store.size(); ++pos) {
        const Record& r = store.at(pos);
        if (r.status == RowStatus::Inserted)
            add({DeltaRow::Kind::Insert, named(all, r.cells), {}}, r.id);
        if (r.status != RowStatus::Modified)
            continue;
        // originals starts from the locators so the provider can find the stored row, and each
        // changed field is added once so its old value travels too: with key ID and NAME changed,
        // originals holds ID and NAME.
        std::vector<const DeltaField*> changed, originals = locators;
        for (const DeltaField* f : all) {
            if (r.cells[f->slot] == r.original[f->slot])
                continue;
            changed.push_back(f);
            if (std::find(originals.begin(), originals.end(), f) == originals.end())
                originals.push_back(f);
        }
        // A modified row whose written fields all match their originals yields no delta row.
        if (!changed.empty())
            add({DeltaRow::Kind::Modify, named(changed, r.cells), named(originals, r.original)}, r.id);
    }
    for (const DeletedRecord& d : deleted_)
        add({DeltaRow::Kind::Delete, {}, named(locators, d.original)}, d.id);
    return delta;
}

void ChangeLog::merge(RecordStore& store, const std::vector<uint32_t>& ids,
                      const std::vector<ApplyError>& errors, int maxErrors) {
    std::map<uint32_t, std::string> kept;
    size_t tried = ids.size();
    // The provider stopped after its highest refused row: with maxErrors 1 and refusals at rows 2
    // and 4, tried is 5, so rows 5 onward were never tried.
    if (maxErrors >= 0 && errors.size() > size_t(maxErrors))
        tried = std::max_element(errors.begin(), errors.end(),
                                 [](const ApplyError& a, const ApplyError& b) { return a.row < b.row; })
                    ->row +
                1;
    // A refusal whose row lies outside ids is ignored.
    for (const ApplyError& e : errors)
        if (e.row < ids.size())
            kept[ids[e.row]] = e.message;
    for (size_t row = tried; row < ids.size(); ++row)
        kept.emplace(ids[row], std::string());
    // Rows absent from kept were accepted: they become Unchanged and drop their original cells.
    for (size_t pos = 0; pos < store.size(); ++pos) {
        Record& r = store.at(pos);
        if (r.status == RowStatus::Unchanged || kept.count(r.id))
            continue;
        r.status = RowStatus::Unchanged;
        r.original.clear();
    }
    // Only refused or untried deletions stay in the log.
    std::erase_if(deleted_, [&](const DeletedRecord& d) { return !kept.count(d.id); });
    errors_.clear();
    for (auto& [id, message] : kept)
        if (!message.empty())
            errors_[id] = std::move(message);
}

} // namespace cadernal
