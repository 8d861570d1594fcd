/*
 * Writes a client's delta of inserts, modifications and deletions into a provider's table,
 * guarding each row with the session's access check and the office's period locks. apply first
 * tries insertTogether, which stores a batch of alike new rows in one transaction with multi-row
 * INSERTs. When that declines or fails, the rows go one by one through applyRow, each in its own
 * transaction, so a failing row is reported without undoing the others. Placeholder ids become
 * generator keys through storedId or takeKeys and are remembered in keys_ only after their
 * transaction commits.
 */
#include "delta_applier.h"

#include "argument_check.h"
#include "common/text_utils.h"
#include "id_generator.h"
#include "period_locks.h"
#include "storage_error.h"
#include "transaction.h"

#include <functional>
#include <unordered_set>

namespace cadernal {

namespace {

// The field generated keys go to.
constexpr const char* kIdField = "ID";

bool IsTextKind(ValueType t) {
    return t == ValueType::Text || t == ValueType::Memo;
}

// The columns that say whose a row is: school, year, class, subject, person, teacher.
const char* const kScopeColumns[] = {"ID_EMPRESA",   "ID_TURMA",  "ID_MATERIA",
                                     "ID_EXERCICIO", "ID_PESSOA", "ID_PROFESSOR"};

bool IsScopeColumn(const std::string& name) {
    return std::any_of(std::begin(kScopeColumns), std::end(kScopeColumns),
                       [&](const char* c) { return name == c; });
}

const Value* Find(const NamedValues& values, const std::string& name) {
    auto it = std::find_if(values.begin(), values.end(), [&](const auto& nv) { return nv.first == name; });
    return it == values.end() ? nullptr : &it->second;
}

// A negative id sent for a dataset whose keys a generator gives: the row asks for a new key.
bool IsPlaceholder(const std::string& generator, const Value& id) {
    // Example: with a generator named, an Integer id of -3 is a placeholder; 5, or a text id, is
    // not, and without a generator no id is.
    return !generator.empty() && id.type() == ValueType::Integer && id.asInteger() < 0;
}

// A value of the owner that is there and not null.
const Value* Given(const NamedValues& owner, const std::string& name) {
    const Value* v = Find(owner, name);
    // A null value counts as absent, so a null ID_TURMA skips the lock check instead of passing a
    // null id to it.
    return v && !v->isNull() ? v : nullptr;
}

// A row naming a field twice is malformed: the access check and the storage must read one value.
void RequireSingleNames(const NamedValues& values, const std::string& provider) {
    if (const std::string* twice = RepeatedName(values))
        throw ServerError("EUpdateError", "O campo " + *twice +
                                              " aparece mais de uma vez no registro enviado para " +
                                              provider + ".");
}

std::vector<std::string> OwnerColumns(const ProviderDecl& decl) {
    // BIMESTRE joins the owner columns only for providers whose rows a lock closes, so admit can
    // check that bimester's lock.
    const bool closedByLock = period_locks::ClosesRowsOf(decl.dataset->provider);
    std::vector<std::string> columns;
    for (const CatalogueField& f : decl.dataset->fields)
        if (!f.def.notWritten && (IsScopeColumn(f.def.name) || (closedByLock && f.def.name == "BIMESTRE")))
            columns.push_back(f.def.name);
    return columns;
}

} // namespace

DeltaApplier::DeltaApplier(Storage& storage, const ProviderDecl& decl, PlaceholderKeys& keys, RowGuard guard,
                           RowSending sending)
    : storage_(storage), decl_(decl), keys_(keys), guard_(std::move(guard)), sending_(sending),
      ownerColumns_(OwnerColumns(decl)) {}

AppliedDelta DeltaApplier::apply(const Delta& delta, int maxErrors) {
    // A batch that stores whole is answered at once; when it declines or fails nothing was stored,
    // and the rows go one by one below.
    if (std::optional<AppliedDelta> together = insertTogether(delta))
        return *together;
    AppliedDelta applied;
    for (size_t i = 0; i < delta.rows.size(); ++i) {
        // Cleared for each row, so a key given to an earlier row is not remembered again for a row
        // without a placeholder.
        assigned_.reset();
        try {
            Transaction tx(storage_);
            applyRow(delta.rows[i]);
            tx.commit();
        } catch (const ServerError& e) {
            // Only storage failures carry the database's own detail, which goes to the log; the
            // client gets e.what() alone.
            if (const auto* failed = dynamic_cast<const StorageError*>(&e); failed && guard_.log)
                guard_.log("linha " + std::to_string(i) + ": " + failed->detail());
            applied.errors.push_back(ApplyError{i, e.what()});
            // Example: maxErrors 2 stops after the third failed row, 0 stops at the first, and a
            // negative value never stops.
            if (maxErrors >= 0 && applied.errors.size() > static_cast<size_t>(maxErrors))
                break;
            continue;
        }
        // Known only once the row is stored: a failed row's key went back with its transaction.
        if (assigned_) {
            keys_.remember(decl_.dataset->keyGenerator, assigned_->placeholder, assigned_->key);
            applied.keys.push_back(*assigned_);
        }
    }
    return applied;
}

bool DeltaApplier::insertsTogether(const Delta& delta) const {
    const std::vector<DeltaRow>& rows = delta.rows;
    // The delivery records hold the locks that the rows' checks read.
    const auto& fields = decl_.dataset->fields;
    // A single row gains nothing from one statement.
    if (rows.size() < 2 || std::any_of(fields.begin(), fields.end(), [](const CatalogueField& f) {
            return period_locks::IsOfficeField(f.def.name);
        }))
        return false;
    std::unordered_set<int32_t> placeholders;
    for (const DeltaRow& row : rows) {
        // Every row must be an insert naming the same fields in the same order as the first, since
        // insertRows builds one column list from the first row.
        if (row.kind != DeltaRow::Kind::Insert || row.values.size() != rows.front().values.size() ||
            !std::equal(row.values.begin(), row.values.end(), rows.front().values.begin(),
                        [](const auto& a, const auto& b) { return a.first == b.first; }))
            return false;
        // A placeholder sent twice: its second row meets the first row's key, which fails.
        const Value* id = Find(row.values, kIdField);
        if (id && isPlaceholder(*id) && !placeholders.insert(id->asInteger()).second)
            return false;
    }
    return true;
}

std::optional<AppliedDelta> DeltaApplier::insertTogether(const Delta& delta) {
    if (!insertsTogether(delta))
        return std::nullopt;
    const std::string& generator = decl_.dataset->keyGenerator;
    // Counts only the placeholders that need a new key; those keys_ already maps reuse their key
    // and take none.
    int32_t fresh = 0;
    for (const DeltaRow& row : delta.rows)
        if (const Value* id = Find(row.values, kIdField);
            id && isPlaceholder(*id) && !keys_.find(generator, id->asInteger()))
            ++fresh;
    AppliedDelta applied;
    try {
        Transaction tx(storage_);
        // The keys the rows would take one by one, in their order, taken in one statement.
        int32_t nextKey = fresh > 0 ? takeKeys(generator, fresh) : 0;
        // Gives each placeholder its remembered key, or the next key of the block taken, in row
        // order; an id that is no placeholder passes unchanged. The keys go into applied.keys,
        // which is dropped when the batch fails.
        const auto id = [&](const Value& sent) {
            if (!isPlaceholder(sent))
                return sent;
            const std::optional<int32_t> known = keys_.find(generator, sent.asInteger());
            applied.keys.push_back(AssignedKey{sent.asInteger(), known ? *known : nextKey++});
            return Value(applied.keys.back().key);
        };
        std::vector<NamedValues> rows, admitted;
        for (const DeltaRow& row : delta.rows) {
            RequireSingleNames(row.values, decl_.dataset->provider);
            RequireSingleNames(row.original, decl_.dataset->provider);
            rows.push_back(insertValues(row, id));
            // Rows of one owner pass or fail its check alike: it is read once.
            NamedValues owner = ownerOf(rows.back());
            if (std::find(admitted.begin(), admitted.end(), owner) == admitted.end()) {
                admit(owner);
                admitted.push_back(std::move(owner));
            }
        }
        insertRows(std::move(rows));
        tx.commit();
    } catch (const ServerError&) {
        return std::nullopt; // undone whole; one by one, each failing row is told apart
    }
    // Remembered only after commit, so a rolled-back batch leaves no mapping to keys that were
    // never stored.
    for (const AssignedKey& key : applied.keys)
        keys_.remember(generator, key.placeholder, key.key);
    return applied;
}

void DeltaApplier::insertRows(std::vector<NamedValues> rows) {
    std::string columns;
    // The columns come from the first row alone; insertsTogether ensured every row names the same
    // fields in the same order.
    for (const auto& [name, value] : rows.front())
        columns += (columns.empty() ? "" : ", ") + name;
    const size_t width = rows.front().size();
    // Statements of 64, 32, ... 1 rows: a few texts a table, each prepared once and reused. The
    // placeholders are numbered in the statement's order: names that short cost no allocation,
    // and the storage binds values given in that order by position.
    std::vector<Statement> statements;
    // Example: 100 rows go as one statement of 64, one of 32 and one of 4. chunk halves after each
    // size, and a chunk of 1 takes any remainder, so the loop ends with every row done.
    for (size_t done = 0, chunk = 64; done < rows.size(); chunk /= 2) {
        for (; rows.size() - done >= chunk; done += chunk) {
            std::string tuples;
            NamedValues params;
            params.reserve(chunk * width);
            for (size_t r = done; r < done + chunk; ++r) {
                tuples.append(r == done ? "(" : ", (");
                for (auto& [name, value] : rows[r]) {
                    // Numbers run across the whole statement (v0, v1, ...), so each placeholder is
                    // unique within it.
                    std::string placeholder = "v" + std::to_string(params.size());
                    tuples.append(tuples.back() == '(' ? ":" : ", :").append(placeholder);
                    // Values are moved out of rows, which insertRows takes by value and does not
                    // read again.
                    params.emplace_back(std::move(placeholder), std::move(value));
                }
                tuples.push_back(')');
            }
            statements.push_back(
                {"INSERT INTO " + decl_.table + " (" + columns + ") VALUES " + tuples, std::move(params)});
        }
    }
    if (sending_ == RowSending::HeldForNext)
        storage_.executeHeld(statements);
    else
        storage_.executeAll(statements);
}

void DeltaApplier::applyRow(const DeltaRow& row) {
    // Both lists are checked for repeated names before either is read: keyValues reads the
    // original values, insert and modify the sent ones.
    RequireSingleNames(row.values, decl_.dataset->provider);
    RequireSingleNames(row.original, decl_.dataset->provider);
    switch (row.kind) {
    case DeltaRow::Kind::Insert:
        insert(row);
        break;
    case DeltaRow::Kind::Modify:
        modify(row);
        break;
    case DeltaRow::Kind::Delete:
        remove(row);
        break;
    }
}

const CatalogueField& DeltaApplier::field(const std::string& name) const {
    const CatalogueField* f = decl_.dataset->field(name);
    if (!f)
        throw ServerError("EUpdateError",
                          "O campo " + name + " não existe em " + decl_.dataset->provider + ".");
    return *f;
}

bool DeltaApplier::stores(const CatalogueField& f) const {
    // The password changes only through TSM.Altera_Senha, which checks the current one first.
    if (f.def.name == decl_.secretField)
        throw ServerError("EUpdateError",
                          "A senha não é gravada por " + decl_.dataset->provider +
                              ": a troca de senha confere a senha atual antes de gravar a nova.");
    // The school office's lock flags stay as the office left them, whatever the row carries.
    return !f.def.notWritten && !period_locks::IsOfficeField(f.def.name);
}

Value DeltaApplier::checked(const CatalogueField& f, const Value& value) const {
    const FieldDef& def = f.def;
    // Type first, then nullness: a null passes Accepts for any type and is refused here only when
    // the field is required.
    if (!Accepts(def.type, value))
        RefuseType("O campo " + def.name, def.type, value);
    if (value.isNull()) {
        if (def.required)
            throw ServerError("EUpdateError", "O campo " + def.name + " é obrigatório.");
        return value;
    }
    // Length is counted in characters by CharCount against the declared size; a size of 0 or less
    // sets no limit.
    if (IsTextKind(def.type) && def.size > 0 && CharCount(value.asString()) > static_cast<size_t>(def.size))
        throw ServerError("EUpdateError", "O campo " + def.name + " aceita no máximo " +
                                              std::to_string(def.size) + " caracteres.");
    // Converts an accepted value to the declared type, so an Integer 7 sent for a Float field is
    // stored as a Float.
    return value.convertedTo(def.type);
}

NamedValues DeltaApplier::insertValues(const DeltaRow& row,
                                       const std::function<Value(const Value&)>& id) const {
    NamedValues values;
    values.reserve(row.values.size());
    for (const auto& [name, value] : row.values) {
        const CatalogueField& f = field(name);
        // Fields not stored are dropped without error; only the ID field goes through `id`, which
        // can turn a placeholder into a key.
        if (stores(f))
            values.emplace_back(f.def.name, checked(f, f.def.name == kIdField ? id(value) : value));
    }
    // A required written field absent from the row, or dropped as not stored, raises here; one
    // sent as null has already raised in checked.
    for (const CatalogueField& f : decl_.dataset->fields)
        if (f.def.required && !f.def.notWritten && !Find(values, f.def.name))
            throw ServerError("EUpdateError", "O campo " + f.def.name + " é obrigatório.");
    return values;
}

void DeltaApplier::insert(const DeltaRow& row) {
    // storedId may take a new key and set assigned_, which apply remembers only after this row's
    // transaction commits.
    const NamedValues values = insertValues(row, [&](const Value& sent) { return storedId(sent); });
    // The access and lock checks run before the INSERT, on the owner columns, with null where the
    // row names none.
    admit(ownerOf(values));
    std::string columns, placeholders;
    for (const auto& [name, value] : values) {
        columns += (columns.empty() ? "" : ", ") + name;
        // The placeholders reuse the column names, so the values bind by name.
        placeholders += (placeholders.empty() ? ":" : ", :") + name;
    }
    storage_.execute("INSERT INTO " + decl_.table + " (" + columns + ") VALUES (" + placeholders + ")",
                     values);
}

void DeltaApplier::modify(const DeltaRow& row) {
    NamedValues params = keyValues(row);
    // The key is kept apart because params gains the assignments, while the checks and the error
    // text need the key alone.
    const NamedValues key = params;
    // The stored row is checked first, so a row outside the session's reach, or of a locked
    // bimester, cannot be changed even to move it inside.
    const NamedValues stored = admitStored(key, "alterar");
    std::string assignments;
    for (const auto& [name, value] : row.values) {
        const CatalogueField& f = field(name);
        // Key and read-only fields are never reassigned; the row is located by the original key
        // values only.
        if (!stores(f) || f.def.key || f.def.readOnly)
            continue;
        params.emplace_back(f.def.name, checked(f, value));
        assignments += (assignments.empty() ? "" : ", ") + f.def.name + " = :" + f.def.name;
    }
    // Nothing to write: the row is left as it is, though its stored owner has already been
    // checked.
    if (assignments.empty())
        return;
    // Only owner columns among the assignments; the old_ key entries in params never match an
    // owner column name.
    NamedValues moved;
    for (const auto& [name, value] : params)
        if (isOwnerColumn(name))
            moved.emplace_back(name, value);
    if (!moved.empty()) {
        // A row changing its owner must not be a delivery record holding a lock, and is admitted
        // again with the new values over the stored ones.
        keepLocks(stored);
        admitStored(key, "alterar", moved);
    }
    // The UPDATE's count is checked too: zero means no row matched the key.
    expectOneRow(
        storage_.execute("UPDATE " + decl_.table + " SET " + assignments + " WHERE " + keyFilter(), params),
        key, "alterar");
}

void DeltaApplier::remove(const DeltaRow& row) {
    const NamedValues key = keyValues(row);
    // The stored owner is admitted, then checked for holding a lock, before the DELETE runs.
    keepLocks(admitStored(key, "excluir"));
    expectOneRow(storage_.execute("DELETE FROM " + decl_.table + " WHERE " + keyFilter(), key), key,
                 "excluir");
}

NamedValues DeltaApplier::keyValues(const DeltaRow& row) const {
    NamedValues key;
    for (const CatalogueField& f : decl_.dataset->fields) {
        if (!f.def.key)
            continue;
        auto it = std::find_if(row.original.begin(), row.original.end(),
                               [&](const auto& nv) { return nv.first == f.def.name; });
        // A null original key counts as missing, since it could not locate a row.
        if (it == row.original.end() || it->second.isNull())
            throw ServerError("EUpdateError", "A chave " + f.def.name + " do registro não foi enviada para " +
                                                  decl_.dataset->provider + ".");
        if (!Accepts(f.def.type, it->second))
            RefuseType("A chave " + f.def.name, f.def.type, it->second);
        // An original ID that is a placeholder stands for the key an earlier row of the unit of
        // work got, so the change reaches that stored row; an unknown placeholder stays as sent
        // and matches no row.
        const Value sent = f.def.name == kIdField ? knownId(it->second) : it->second;
        // Bound as old_<FIELD>, so keyFilter's placeholders do not clash with the SET assignments
        // named after the field itself.
        key.emplace_back("old_" + f.def.name, sent.convertedTo(f.def.type));
    }
    return key;
}

bool DeltaApplier::isPlaceholder(const Value& id) const {
    return IsPlaceholder(decl_.dataset->keyGenerator, id);
}

void DeltaApplier::NewPlaceholders(const ProviderDecl& decl, const Delta& delta,
                                   GeneratorPlaceholders& found) {
    // A provider without a table is not written through this class, so it adds no placeholders.
    if (decl.table.empty())
        return;
    const std::string& generator = decl.dataset->keyGenerator;
    for (const DeltaRow& row : delta.rows)
        if (const Value* id = Find(row.values, kIdField);
            row.kind == DeltaRow::Kind::Insert && id && IsPlaceholder(generator, *id))
            found.emplace(generator, id->asInteger());
}

Value DeltaApplier::storedId(const Value& sent) {
    if (!isPlaceholder(sent))
        return sent;
    const std::string& generator = decl_.dataset->keyGenerator;
    const int32_t placeholder = sent.asInteger();
    const std::optional<int32_t> known = keys_.find(generator, placeholder);
    // A placeholder mapped earlier in the unit of work reuses that key instead of taking a new
    // one.
    const int32_t key = known ? *known : takeKeys(generator, 1);
    assigned_ = AssignedKey{placeholder, key};
    return Value(key);
}

int32_t DeltaApplier::takeKeys(const std::string& generator, int32_t count) {
    // Keys set aside for the unit of work are used first; otherwise the generator is advanced
    // inside the open transaction, so a rolled-back row's key goes back with it.
    if (const std::optional<int32_t> aside = keys_.takeAside(generator, count))
        return *aside;
    return IdGenerator(storage_).reserve(generator, count);
}

Value DeltaApplier::knownId(const Value& sent) const {
    if (!isPlaceholder(sent))
        return sent;
    const std::optional<int32_t> known = keys_.find(decl_.dataset->keyGenerator, sent.asInteger());
    return known ? Value(*known) : sent;
}

std::string DeltaApplier::keyFilter() const {
    std::string filter;
    for (const CatalogueField& f : decl_.dataset->fields)
        if (f.def.key)
            filter += (filter.empty() ? "" : " AND ") + f.def.name + " = :old_" + f.def.name;
    return filter;
}

std::string DeltaApplier::keyText(const NamedValues& key) const {
    std::string text;
    for (const auto& [name, value] : key)
        text += (text.empty() ? "" : ", ") + name.substr(4) + " = " + value.asString();
    return text;
}

void DeltaApplier::expectOneRow(int64_t changed, const NamedValues& key, const char* action) const {
    if (changed == 0)
        throw ServerError("EUpdateError", std::string("Registro não encontrado para ") + action + " em " +
                                              decl_.dataset->provider + " (" + keyText(key) +
                                              "): foi excluído ou alterado por outro usuário.");
}

bool DeltaApplier::isOwnerColumn(const std::string& name) const {
    return std::find(ownerColumns_.begin(), ownerColumns_.end(), name) != ownerColumns_.end();
}

NamedValues DeltaApplier::admitStored(const NamedValues& key, const char* action,
                                      const NamedValues& changes) const {
    std::string list;
    for (const std::string& c : ownerColumns_)
        list += (list.empty() ? "" : ", ") + c;
    // With no owner columns it selects the constant 1, only to learn whether a row has the key.
    const QueryResult stored = storage_.query("SELECT " + (list.empty() ? std::string("1") : list) +
                                                  " FROM " + decl_.table + " WHERE " + keyFilter(),
                                              key);
    expectOneRow(static_cast<int64_t>(stored.rows.size()), key, action);
    NamedValues owner;
    // Each stored owner column is replaced by its sent change when there is one, so a moved row is
    // admitted where it would land.
    for (size_t c = 0; c < stored.columns.size() && !list.empty(); ++c) {
        const Value* changed = Find(changes, stored.columns[c]);
        owner.emplace_back(stored.columns[c], changed ? *changed : stored.rows.front()[c]);
    }
    admit(owner);
    return owner;
}

NamedValues DeltaApplier::ownerOf(const NamedValues& values) const {
    NamedValues owner;
    owner.reserve(ownerColumns_.size());
    // Values follow ownerColumns_ order, with null for any missing, so rows of the same owner
    // compare equal in insertTogether.
    for (const std::string& c : ownerColumns_) {
        const Value* v = Find(values, c);
        owner.emplace_back(c, v ? *v : Value());
    }
    return owner;
}

void DeltaApplier::admit(const NamedValues& owner) const {
    // An empty guard checks no access, but the bimester lock below is still checked.
    if (guard_.admit)
        guard_.admit(owner);
    const Value* turma = Given(owner, "ID_TURMA");
    const Value* materia = Given(owner, "ID_MATERIA");
    const Value* bimestre = Given(owner, "BIMESTRE");
    // The lock is checked only when class, subject and bimester are all given and not null.
    if (turma && materia && bimestre)
        period_locks::RequireOpen(storage_, turma->asInteger(), materia->asInteger(), bimestre->asString(),
                                  "um registro de TSM." + decl_.dataset->provider);
}

void DeltaApplier::keepLocks(const NamedValues& storedOwner) const {
    const auto& fields = decl_.dataset->fields;
    // Only a dataset with an office field is a delivery record; other rows hold no lock here.
    const bool delivery = std::any_of(fields.begin(), fields.end(), [](const CatalogueField& f) {
        return period_locks::IsOfficeField(f.def.name);
    });
    const Value* turma = Given(storedOwner, "ID_TURMA");
    const Value* materia = Given(storedOwner, "ID_MATERIA");
    if (delivery && turma && materia)
        period_locks::RequireNoLock(storage_, turma->asInteger(), materia->asInteger(),
                                    "um registro de TSM." + decl_.dataset->provider);
}

} // namespace cadernal
