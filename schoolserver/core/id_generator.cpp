/*
 * Hands out keys from rows of the gerador table, where each row holds the last value given under
 * its name. A reservation inserts the row with `count`, or adds `count` to it, and returns the new
 * last value, from which FirstReserved works out the first. raiseTo only ever lifts a row's value.
 */
#include "id_generator.h"

#include "transaction.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace cadernal {

namespace {

const size_t kMaxNameLength = 40;

void CheckName(const std::string& name) {
    const bool valid =
        !name.empty() && name.size() <= kMaxNameLength &&
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!valid)
        throw ServerError("EParamError",
                          "Nome de gerador de código inválido: use de 1 a 40 letras, dígitos ou '_'.");
}

} // namespace

int32_t IdGenerator::next(const std::string& name) {
    // A write transaction of its own when called alone: it waits for the writer before it.
    Transaction tx(storage_);
    const int32_t key = reserve(name, 1);
    tx.commit();
    return key;
}

int32_t IdGenerator::reserve(const std::string& name, int32_t count) {
    const Statement reservation = Reservation(name, count);
    const std::optional<int32_t> first =
        FirstReserved(storage_.query(reservation.sql, reservation.params), count);
    if (!first)
        throw ServerError("EDatabaseError", "O gerador de código " + name + " esgotou os valores possíveis.");
    return *first;
}

Statement IdGenerator::Reservation(const std::string& name, int32_t count) {
    CheckName(name);
    // When the sum would pass the int32 maximum, the WHERE blocks the update and RETURNING yields
    // no row. For example, a stored 2147483640 with a count of 10 gives 2147483650, so nothing
    // changes.
    if (count < 1)
        throw std::logic_error("a generator reserves one key or more");
    // One statement, so whole or not at all: a generator that cannot give every key stays as it was.
    return {"INSERT INTO gerador (NOME, VALOR) VALUES (:name, :count) "
            "ON CONFLICT (NOME) DO UPDATE SET VALOR = gerador.VALOR + :count "
            "WHERE gerador.VALOR + :count <= 2147483647 RETURNING VALOR",
            {{"name", Value(name)}, {"count", Value(count)}}};
}

std::optional<int32_t> IdGenerator::FirstReserved(const QueryResult& answer, int32_t count) {
    // No row: the WHERE refused the update, and no value was taken.
    if (answer.rows.empty())
        return std::nullopt;
    // RETURNING gives the last reserved value. For example, a stored 5 with count 3 becomes 8, and
    // the first is 8 - 3 + 1 = 6, giving keys 6, 7 and 8. A new row stores `count`, so its first
    // key is 1.
    return answer.rows.front().front().asInteger() - count + 1;
}

void IdGenerator::raiseTo(const std::string& name, int32_t floor) {
    CheckName(name);
    // The CASE keeps the larger of the stored value and `floor`, and a new row starts at `floor`,
    // so the next reservation gives at least floor + 1.
    storage_.execute("INSERT INTO gerador (NOME, VALOR) VALUES (:name, :floor) "
                     "ON CONFLICT (NOME) DO UPDATE SET VALOR = CASE WHEN gerador.VALOR > :floor THEN "
                     "gerador.VALOR ELSE :floor END",
                     {{"name", Value(name)}, {"floor", Value(floor)}});
}

} // namespace cadernal
