/*
 * Keeps a list of fields, a store of rows, an edit buffer, a cursor and a change log, and tells
 * observers what happens to them. Opening loads a provider's result into records, converting each
 * column to its field's type, then enters Browse. Edits go into buffer_ through setFieldValue, and
 * post moves the buffer into the store, marking the row Inserted or Modified. Before any move,
 * checkBrowseMode posts or cancels the pending edit. Changes leave through buildDelta or
 * outgoingChanges, and the provider's answer returns through mergeApplied. Calculated values are
 * filled lazily by onCalcFields whenever calcValid_ is false.
 */
#include "data_set.h"

#include "common/my_error.h"
#include "common/text_utils.h"
#include "data_set_error.h"
#include "names.h"

#include <algorithm>
#include <utility>

namespace cadernal {

namespace {

// Returned by cellOf when there is no row to read, so callers always get a reference.
const Cell kNullCell;

bool isTextType(ValueType type) {
    return type == ValueType::Text;
}

} // namespace

DataSet::DataSet(std::string name) : name_(std::move(name)) {
    params_.setOwnerName(name_);
}

DataSet::~DataSet() = default;

// Declarations

Field& DataSet::declare(FieldDef def, bool calculated) {
    // Names clash regardless of case, since the index is keyed by UpperName.
    if (active())
        throw DataSetError("Os campos de '" + name_ + "' não podem ser alterados com o conjunto aberto");
    const std::string key = UpperName(def.name);
    if (fieldIndex_.count(key))
        throw DataSetError("O campo '" + def.name + "' já existe em '" + name_ + "'");
    size_t slot = 0;
    // A calculated field's slot is its place in calcCells_, and a stored field's slot is its place
    // in a record's cells: declaring A, then B calculated, then C gives slots 0, 0 and 1.
    if (calculated)
        slot = size_t(
            std::count_if(fields_.begin(), fields_.end(), [](const auto& f) { return f->calculated(); }));
    else
        slot = dataSlots_++;
    fields_.push_back(
        std::unique_ptr<Field>(new Field(*this, std::move(def), calculated, fields_.size(), slot)));
    fieldIndex_[key] = fields_.size() - 1;
    return *fields_.back();
}

Field& DataSet::addField(FieldDef def) {
    Field& f = declare(std::move(def), false);
    // declaredFields_ marks how many fields survive a close; fields taken from a provider come
    // after it and are trimmed by deactivate.
    declaredFields_ = fields_.size();
    return f;
}

Field& DataSet::addCalculatedField(FieldDef def) {
    Field& f = declare(std::move(def), true);
    declaredFields_ = fields_.size();
    return f;
}

Field* DataSet::FindField(std::string_view name) const {
    auto it = fieldIndex_.find(UpperName(name));
    return it == fieldIndex_.end() ? nullptr : fields_[it->second].get();
}

Field& DataSet::FieldByName(std::string_view name) const {
    if (Field* f = FindField(name))
        return *f;
    throw DataSetError("Campo '" + std::string(name) + "' não encontrado em '" + name_ + "'");
}

std::vector<const Field*> DataSet::fieldList(std::string_view fieldNames) const {
    std::vector<const Field*> list;
    size_t start = 0;
    // Splits on ';', so "A;B" looks up A, then B; an empty piece, as from a trailing ';', is
    // looked up like any name and throws unless such a field exists.
    while (start <= fieldNames.size()) {
        size_t end = std::min(fieldNames.find(';', start), fieldNames.size());
        list.push_back(&FieldByName(fieldNames.substr(start, end - start)));
        start = end + 1;
    }
    return list;
}

void DataSet::setProvider(Provider* provider, std::string providerName) {
    provider_ = provider;
    providerName_ = std::move(providerName);
}

// Opening and closing

void DataSet::createDataSet() {
    if (active())
        throw DataSetError("'" + name_ + "' já está aberto");
    if (fields_.empty())
        throw DataSetError("'" + name_ + "' não tem campos declarados");
    activate();
}

void DataSet::open() {
    if (active())
        return;
    if (!provider_)
        throw DataSetError("'" + name_ + "' não tem provedor de dados");
    openWith(provider_->open(providerName_, params_.list()));
}

void DataSet::openWith(ResultSet rows) {
    if (active())
        return;
    try {
        // If loading or ordering throws, deactivate restores the declared fields and leaves the
        // set inactive.
        loadResult(std::move(rows));
        activate();
    } catch (...) {
        deactivate(); // a failed open leaves the dataset closed, without the provider's fields
        throw;
    }
}

void DataSet::refresh() {
    checkActive();
    checkBrowseMode();
    if (!provider_)
        throw DataSetError("'" + name_ + "' não tem provedor de dados");
    if (changeCount() > 0)
        throw DataSetError("'" + name_ + "' tem alterações não gravadas no servidor");
    // Keeps the record number across the reload: from record 7 with 5 new rows the cursor lands on
    // row index 4, and an empty store before gives oldRecNo 0, clamped to index 0.
    const int oldRecNo = recNo();
    loadResult(provider_->open(providerName_, params_.list()));
    applyIndex();
    pos_ = store_.empty() ? 0 : std::min(size_t(std::max(oldRecNo, 1) - 1), store_.size() - 1);
    bof_ = eof_ = store_.empty();
    calcValid_ = false;
    notify(DataEventKind::Refreshed);
}

void DataSet::loadResult(ResultSet result) {
    // Provider fields are adopted only when no stored field is declared; declared calculated
    // fields alone do not stop this.
    if (dataSlots_ == 0)
        for (const FieldDef& def : result.fields)
            declare(def, false);
    // Each stored field takes the provider's column of its name; the provider's
    // other columns are not the client's business.
    struct Binding {
        size_t slot, column;
        ValueType type;
    };
    std::vector<Binding> bindings;
    for (const auto& f : fields_) {
        if (f->calculated())
            continue;
        auto it = std::find_if(result.fields.begin(), result.fields.end(),
                               [&](const FieldDef& d) { return SameName(d.name, f->fieldName()); });
        if (it == result.fields.end())
            throw DataSetError("O provedor '" + providerName_ + "' não entrega o campo '" + f->fieldName() +
                               "' de '" + name_ + "'");
        bindings.push_back({f->slot_, size_t(it - result.fields.begin()), f->dataType()});
    }
    std::vector<Record> records;
    records.reserve(result.rows.size());
    // Every provider row must have one value per provider column.
    for (const Row& row : result.rows) {
        if (row.size() != result.fields.size())
            throw DataSetError("O provedor '" + providerName_ + "' entregou uma linha incompleta para '" +
                               name_ + "'");
        Record record;
        record.cells.resize(dataSlots_);
        for (const Binding& b : bindings)
            record.cells[b.slot] = Cell(row[b.column].convertedTo(b.type));
        records.push_back(std::move(record));
    }
    // Nothing is replaced until every row has converted, so a throw above leaves the old store and
    // log untouched.
    store_.clear();
    store_.setOrder(std::nullopt); // the caller orders the new rows by the active index
    log_.clear();
    for (Record& record : records) {
        // Each loaded row gets a fresh id and is added in the provider's order before the caller
        // applies the index.
        record.id = store_.newId();
        store_.add(std::move(record), store_.size());
    }
}

void DataSet::activate() {
    // applyIndex can throw on an unknown or calculated index field before the state changes.
    applyIndex();
    state_ = DataSetState::Browse;
    pos_ = 0;
    bof_ = true;
    eof_ = store_.empty();
    calcValid_ = false;
    notify(DataEventKind::Opened);
    notify(DataEventKind::StateChanged);
}

void DataSet::close() {
    if (!active())
        return;
    deactivate();
    notify(DataEventKind::Closed);
    notify(DataEventKind::StateChanged);
}

void DataSet::deactivate() {
    state_ = DataSetState::Inactive;
    buffer_.clear();
    store_.clear();
    store_.setOrder(std::nullopt);
    log_.clear();
    modified_ = false;
    calcValid_ = false;
    bof_ = eof_ = true;
    pos_ = 0;
    // Fields taken from a provider belong to that open only.
    fields_.resize(declaredFields_);
    fieldIndex_.clear();
    dataSlots_ = 0;
    // Provider fields are declared after the declared ones, so the kept fields' slots stay valid;
    // only the name index and the stored count are rebuilt.
    for (const auto& f : fields_) {
        fieldIndex_[UpperName(f->fieldName())] = f->index();
        if (!f->calculated())
            ++dataSlots_;
    }
}

void DataSet::checkActive() const {
    if (!active())
        throw DataSetError("'" + name_ + "' não está aberto");
}

// Reading the current row

const Cell& DataSet::cellOf(const Field& field) {
    // Calculated values are computed once per row read: every calculated cell is reset to Null,
    // then onCalcFields runs with calculating_ set so setFieldValue writes there. If the handler
    // throws, calcValid_ is cleared so the next read tries again. The handler is skipped on an
    // empty store unless inserting or reading through readAt.
    if (field.calculated()) {
        if (!calcValid_) {
            const size_t count = size_t(
                std::count_if(fields_.begin(), fields_.end(), [](const auto& f) { return f->calculated(); }));
            calcCells_.assign(count, Cell());
            calcValid_ = true;
            if (onCalcFields && (state_ == DataSetState::Insert || readPos_ || !store_.empty())) {
                calculating_ = true;
                try {
                    onCalcFields(*this);
                } catch (...) {
                    calculating_ = false;
                    calcValid_ = false;
                    throw;
                }
                calculating_ = false;
            }
        }
        return calcCells_[field.slot_];
    }
    // The edit buffer is read only for the row being edited; readAt on another row reads the
    // stored cells.
    if ((state_ == DataSetState::Insert && !readPos_) ||
        (state_ == DataSetState::Edit && (!readPos_ || *readPos_ == pos_)))
        return buffer_[field.slot_];
    if (!active() || store_.empty())
        return kNullCell;
    return store_.at(readPos_ ? *readPos_ : pos_).cells[field.slot_];
}

void DataSet::setFieldValue(Field& field, const Value& value) {
    // Calculated fields can be written only inside onCalcFields, and stored fields only outside
    // it.
    if (field.calculated() != calculating_)
        throw DataSetError("O campo '" + field.fieldName() + "' de '" + name_ + "' não pode ser modificado");
    Value converted;
    try {
        converted = value.convertedTo(field.dataType());
    } catch (const ConvertError& e) {
        throw ConvertError(std::string(e.what()) + " para o campo '" + field.fieldName() + "'");
    }
    if (calculating_) {
        calcCells_[field.slot_] = Cell(converted);
        return;
    }
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw DataSetError("'" + name_ + "' não está em edição: o campo '" + field.fieldName() +
                           "' não pode ser modificado");
    if (field.def().readOnly)
        throw DataSetError("O campo '" + field.fieldName() + "' de '" + name_ + "' é somente leitura");
    buffer_[field.slot_] = Cell(converted);
    modified_ = true;
    calcValid_ = false;
    // Calculated values depend on the buffer, so they are recomputed on the next read.
    notify(DataEventKind::FieldChanged, 0, &field);
}

// The cursor

void DataSet::moveTo(size_t pos) {
    // Callers set bof_ and eof_ themselves after moving.
    pos_ = pos;
    calcValid_ = false;
    notify(DataEventKind::Scrolled);
}

void DataSet::first() {
    checkActive();
    checkBrowseMode();
    moveTo(0);
    bof_ = true;
    eof_ = store_.empty();
}

// bof_ is true only when there are no rows.
void DataSet::last() {
    checkActive();
    checkBrowseMode();
    moveTo(store_.empty() ? 0 : store_.size() - 1);
    bof_ = store_.empty();
    eof_ = true;
}

void DataSet::next() {
    checkActive();
    checkBrowseMode();
    // On the last row, next only sets eof_ and sends no Scrolled.
    if (pos_ + 1 < store_.size()) {
        moveTo(pos_ + 1);
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void DataSet::prior() {
    checkActive();
    checkBrowseMode();
    // On the first row, prior only sets bof_.
    if (pos_ > 0 && !store_.empty()) {
        moveTo(pos_ - 1);
        eof_ = false;
    } else {
        bof_ = true;
    }
}

int DataSet::recNo() const {
    if (!active() || store_.empty() || state_ == DataSetState::Insert)
        return 0;
    // One-based; 0 while inserting or without rows.
    return int(pos_) + 1;
}

void DataSet::setRecNo(int recNo) {
    checkActive();
    checkBrowseMode();
    // Valid numbers run from 1 to the row count: with 5 rows, 5 selects index 4 and 6 throws.
    if (recNo < 1 || size_t(recNo) > store_.size())
        throw DataSetError("Registro " + std::to_string(recNo) + " não existe em '" + name_ + "'");
    moveTo(size_t(recNo) - 1);
    bof_ = eof_ = false;
}

Bookmark DataSet::bookmark() const {
    // 0 means no row; bookmarkValid and gotoBookmark reject it.
    return active() && !store_.empty() ? store_.at(pos_).id : 0;
}

bool DataSet::bookmarkValid(Bookmark bookmark) const {
    return active() && bookmark != 0 && store_.find(bookmark).has_value();
}

void DataSet::gotoBookmark(Bookmark bookmark) {
    checkActive();
    checkBrowseMode();
    const auto pos = store_.find(bookmark);
    if (!pos || bookmark == 0)
        throw DataSetError("Registro não encontrado em '" + name_ + "'");
    moveTo(*pos);
    bof_ = eof_ = false;
}

// Editing

void DataSet::setState(DataSetState state) {
    state_ = state;
    notify(DataEventKind::StateChanged);
}

void DataSet::checkBrowseMode() {
    // Navigation may throw from post, for example on a required field left null.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        if (modified_)
            post();
        else
            cancel();
    }
}

void DataSet::append() {
    checkActive();
    checkBrowseMode();
    startInsert(store_.size());
}

void DataSet::insert() {
    checkActive();
    checkBrowseMode();
    // The new row takes the cursor row's natural position; append puts it at the end.
    startInsert(store_.empty() ? 0 : store_.naturalPos(pos_));
}

void DataSet::startInsert(size_t naturalPos) {
    // The buffer starts all Null; onNewRecord may fill defaults, and if it throws the insert is
    // cancelled.
    buffer_.assign(dataSlots_, Cell());
    insertAt_ = naturalPos;
    calcValid_ = false;
    setState(DataSetState::Insert);
    if (onNewRecord) {
        try {
            onNewRecord(*this);
        } catch (...) {
            cancel();
            throw;
        }
    }
    // Defaults alone do not make a row worth keeping when the cursor moves on.
    modified_ = false;
}

void DataSet::edit() {
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    // Editing an empty set starts an insert instead.
    if (store_.empty()) {
        insert();
        return;
    }
    buffer_ = store_.at(pos_).cells;
    modified_ = false;
    calcValid_ = false;
    setState(DataSetState::Edit);
}

void DataSet::checkRequired() const {
    for (const auto& f : fields_)
        if (!f->calculated() && f->def().required && buffer_[f->slot_].isNull())
            throw DataSetError("O campo '" + f->fieldName() + "' deve ter um valor");
}

void DataSet::cutTexts() {
    for (const auto& f : fields_) {
        if (f->calculated() || !isTextType(f->dataType()) || f->def().size <= 0)
            continue;
        Cell& cell = buffer_[f->slot_];
        // Length is counted in characters, not bytes: with size 3, "abcde" becomes "abc".
        if (!cell.isNull() && CharCount(cell.text()) > size_t(f->def().size))
            cell = Cell(Value(LeftChars(cell.text(), size_t(f->def().size))));
    }
}

void DataSet::post() {
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    checkRequired();
    cutTexts();
    if (state_ == DataSetState::Insert) {
        // The new row has no original cells; add returns its position in the active order.
        Record record{std::move(buffer_), {}, store_.newId(), RowStatus::Inserted};
        pos_ = store_.add(std::move(record), insertAt_);
        bof_ = eof_ = false;
        modified_ = false;
        calcValid_ = false;
        setState(DataSetState::Browse);
        notify(DataEventKind::RowInserted, int(pos_) + 1);
        return;
    }
    Record& record = store_.at(pos_);
    // Only the first real change to an unchanged row saves its originals; an inserted or already
    // modified row keeps its status and originals, so the delta compares against the provider's
    // values.
    if (record.status == RowStatus::Unchanged && record.cells != buffer_) {
        record.original = std::move(record.cells);
        record.status = RowStatus::Modified;
    }
    record.cells = std::move(buffer_);
    // The edited row may move under the active index, and a move is reported as Refreshed.
    const size_t newPos = store_.reposition(pos_);
    const bool moved = newPos != pos_;
    pos_ = newPos;
    modified_ = false;
    calcValid_ = false;
    setState(DataSetState::Browse);
    notify(moved ? DataEventKind::Refreshed : DataEventKind::RecordChanged, int(pos_) + 1);
}

void DataSet::cancel() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    buffer_.clear();
    modified_ = false;
    calcValid_ = false;
    setState(DataSetState::Browse);
}

void DataSet::remove() {
    checkActive();
    // Deleting during an insert only drops the unsaved row.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (store_.empty())
        throw DataSetError("'" + name_ + "' não tem registros para excluir");
    if (state_ == DataSetState::Edit)
        cancel();
    const size_t removedAt = pos_;
    // The change log decides whether the removed row must be deleted at the provider.
    log_.recordDeletion(store_.remove(pos_));
    // The cursor keeps its index, now the following row; after removing the last row it moves to
    // the new last and eof_ is set.
    eof_ = removedAt >= store_.size();
    bof_ = store_.empty();
    if (eof_ && !store_.empty())
        pos_ = store_.size() - 1;
    calcValid_ = false;
    notify(DataEventKind::RowRemoved, int(removedAt) + 1);
    notify(DataEventKind::Scrolled);
}

// Search and order

bool DataSet::locate(std::string_view fieldNames, const std::vector<Value>& keys, LocateOptions options) {
    checkActive();
    checkBrowseMode();
    const std::vector<const Field*> list = fieldList(fieldNames);
    if (list.size() != keys.size())
        throw DataSetError("A busca em '" + name_ + "' pede " + std::to_string(list.size()) + " valores");
    // Keys are converted to their fields' types once, before the scan.
    std::vector<std::pair<size_t, Cell>> wanted;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->calculated())
            throw DataSetError("O campo calculado '" + list[i]->fieldName() + "' não serve para busca");
        wanted.emplace_back(list[i]->slot_, Cell(keys[i].convertedTo(list[i]->dataType())));
    }
    // Scans in the current order; the first full match wins, and on no match the cursor stays put.
    for (size_t pos = 0; pos < store_.size(); ++pos) {
        const std::vector<Cell>& cells = store_.at(pos).cells;
        if (std::all_of(wanted.begin(), wanted.end(),
                        [&](const auto& w) { return CellMatchesKey(cells[w.first], w.second, options); })) {
            moveTo(pos);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

void DataSet::addIndex(std::string name, std::string fieldNames, IndexOptions options) {
    const std::string key = UpperName(name);
    indexes_[key] = Index{std::move(fieldNames), options};
    // Redefining the active index reorders the rows at once.
    if (active() && SameName(indexName_, name)) {
        checkBrowseMode();
        applyIndex();
        notify(DataEventKind::Refreshed);
    }
}

void DataSet::setIndexName(std::string_view name) {
    if (!name.empty() && !indexes_.count(UpperName(name)))
        throw DataSetError("Índice '" + std::string(name) + "' não encontrado em '" + name_ + "'");
    if (!active()) {
        indexName_ = std::string(name);
        return;
    }
    checkBrowseMode();
    // The cursor follows its row into the new order by bookmark; if there was no row it lands on
    // 0.
    const Bookmark current = bookmark();
    const std::string previous = std::exchange(indexName_, std::string(name));
    try {
        applyIndex();
    } catch (...) {
        // A failed index leaves the previous name in place.
        indexName_ = previous;
        throw;
    }
    pos_ = store_.find(current).value_or(0);
    calcValid_ = false;
    notify(DataEventKind::Refreshed);
}

void DataSet::applyIndex() {
    if (indexName_.empty()) {
        store_.setOrder(std::nullopt);
        return;
    }
    const Index& index = indexes_.at(UpperName(indexName_));
    RecordOrder order{{}, index.options.caseInsensitive, index.options.descending};
    for (const Field* f : fieldList(index.fieldNames)) {
        if (f->calculated())
            throw DataSetError("O campo calculado '" + f->fieldName() + "' não serve para índice");
        order.fieldSlots.push_back(f->slot_);
    }
    store_.setOrder(std::move(order));
}

// Change log

int DataSet::changeCount() const {
    return log_.count(store_);
}

std::vector<PendingChange> DataSet::pendingChanges() const {
    return log_.pending(store_);
}

Delta DataSet::buildDelta(std::vector<uint32_t>* ids) const {
    std::vector<DeltaField> written;
    // Only stored fields not marked notWritten go to the provider.
    for (const auto& f : fields_)
        if (!f->calculated() && !f->def().notWritten)
            written.push_back({f->fieldName(), f->slot_, f->def().key});
    return log_.build(store_, written, ids);
}

Delta DataSet::delta() const {
    return buildDelta(nullptr);
}

int DataSet::applyUpdates(int maxErrors) {
    if (!provider_)
        throw DataSetError("'" + name_ + "' não tem provedor de dados");
    // Posts any pending edit first, through checkBrowseMode.
    const OutgoingChanges sent = outgoingChanges();
    std::vector<ApplyError> errors;
    // An empty delta skips the provider but still merges, which clears any old refusals.
    if (!sent.delta.rows.empty())
        errors = provider_->applyUpdates(providerName_, sent.delta, maxErrors);
    mergeApplied(sent, errors, {}, maxErrors);
    // The number of refusals the provider returned.
    return int(errors.size());
}

OutgoingChanges DataSet::outgoingChanges() {
    checkActive();
    checkBrowseMode();
    OutgoingChanges sent;
    sent.delta = buildDelta(&sent.rowIds);
    return sent;
}

void DataSet::mergeApplied(const OutgoingChanges& sent, const std::vector<ApplyError>& errors,
                           const std::vector<AssignedKey>& keys, int maxErrors) {
    checkActive();
    assignKeys(sent, keys);
    log_.merge(store_, sent.rowIds, errors, maxErrors);
}

void DataSet::assignKeys(const OutgoingChanges& sent, const std::vector<AssignedKey>& keys) {
    if (keys.empty())
        return;
    // Only the first key field takes provider-assigned keys.
    auto keyField = std::find_if(fields_.begin(), fields_.end(), [](const auto& f) { return f->def().key; });
    if (keyField == fields_.end())
        return;
    const size_t slot = (*keyField)->slot_;
    // A row that takes its key may move in the active order; the cursor stays on its row.
    const uint32_t current = store_.empty() ? 0 : store_.at(pos_).id;
    // A delta row whose inserted row is in the store gets its key if its cell still holds one of
    // the placeholders.
    for (size_t row = 0; row < sent.delta.rows.size(); ++row) {
        if (sent.delta.rows[row].kind != DeltaRow::Kind::Insert)
            continue;
        const std::optional<size_t> pos = store_.find(sent.rowIds[row]);
        if (!pos)
            continue;
        Cell& cell = store_.at(*pos).cells[slot];
        auto given = std::find_if(keys.begin(), keys.end(), [&](const AssignedKey& k) {
            return cell.type() == ValueType::Integer && cell.integer() == k.placeholder;
        });
        if (given == keys.end())
            continue;
        cell = Cell(Value(given->key));
        if (store_.ordered())
            store_.reposition(*pos);
    }
    // Returns the cursor to the row it was on, since repositioning may have shifted it.
    if (const std::optional<size_t> at = store_.find(current); at && current != 0)
        pos_ = *at;
    calcValid_ = false;
}

void DataSet::replaceKey(const AssignedKey& given) {
    if (!active())
        return;
    auto keyField = std::find_if(fields_.begin(), fields_.end(), [](const auto& f) { return f->def().key; });
    if (keyField == fields_.end())
        return;
    const size_t slot = (*keyField)->slot_;
    const auto replace = [&](std::vector<Cell>& cells) {
        if (slot < cells.size() && cells[slot].type() == ValueType::Integer &&
            cells[slot].integer() == given.placeholder) {
            cells[slot] = Cell(Value(given.key));
            return true;
        }
        return false;
    };
    // Both the current and the original cells take the key, but only a change to the current cells
    // moves the row.
    const uint32_t current = store_.empty() ? 0 : store_.at(pos_).id;
    for (size_t pos = 0; pos < store_.size(); ++pos) {
        Record& record = store_.at(pos);
        replace(record.original);
        if (replace(record.cells) && store_.ordered())
            store_.reposition(pos);
    }
    if (const std::optional<size_t> at = store_.find(current); at && current != 0)
        pos_ = *at;
    calcValid_ = false;
}

void DataSet::fetchParams() {
    if (!provider_)
        throw DataSetError("'" + name_ + "' não tem provedor de dados");
    // Replaces the parameters with those the provider reports.
    params_.assign(provider_->parameters(providerName_));
}

// Observers and grids

void DataSet::addObserver(DataSetObserver* observer) {
    observers_.push_back(observer);
}

void DataSet::removeObserver(DataSetObserver* observer) {
    std::erase(observers_, observer);
}

void DataSet::disableControls() {
    ++disabled_;
}

void DataSet::enableControls() {
    // Nested disables count; only the last enable sends one Refreshed, and extra enables are
    // ignored.
    if (disabled_ > 0 && --disabled_ == 0)
        notify(DataEventKind::Refreshed);
}

void DataSet::notify(DataEventKind kind, int recNo, const Field* field) {
    // While disabled, events are dropped rather than queued.
    if (disabled_ > 0)
        return;
    const DataEvent event{kind, recNo, field};
    // Iterates a copy, so an observer may add or remove observers during the event.
    for (DataSetObserver* observer : std::vector<DataSetObserver*>(observers_))
        observer->dataSetEvent(*this, event);
}

template <class Read> auto DataSet::readAt(int recNo, Read read) -> decltype(read()) {
    // Points reads at another row without moving the cursor.
    checkActive();
    if (recNo < 1 || size_t(recNo) > store_.size())
        throw DataSetError("Registro " + std::to_string(recNo) + " não existe em '" + name_ + "'");
    // The calculated values belong to the row read; the cursor's row gets its own back.
    struct Restore {
        DataSet& ds;
        // Runs however read() ends, so a throw never leaves reads aimed at another row.
        ~Restore() {
            ds.readPos_.reset();
            ds.calcValid_ = false;
        }
    } restore{*this};
    readPos_ = size_t(recNo) - 1;
    calcValid_ = false;
    return read();
}

Value DataSet::valueAt(int recNo, const Field& field) {
    return readAt(recNo, [&] { return field.value(); });
}

std::string DataSet::textAt(int recNo, const Field& field) {
    return readAt(recNo, [&] { return field.text(); });
}

} // namespace cadernal
