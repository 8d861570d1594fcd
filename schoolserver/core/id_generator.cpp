#include "id_generator.h"

#include "transaction.h"

#include <algorithm>
#include <cctype>
#include <limits>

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
    CheckName(name);
    Transaction tx(storage_);
    const QueryResult r =
        storage_.query("INSERT INTO gerador (NOME, VALOR) VALUES (:name, 1) "
                       "ON CONFLICT (NOME) DO UPDATE SET VALOR = gerador.VALOR + 1 RETURNING VALOR",
                       {{"name", Value(name)}});
    const Value value = r.rows.at(0).at(0);
    // A value past 32 bits arrives as a float: the generator is exhausted.
    if (value.type() != ValueType::Integer)
        throw ServerError("EDatabaseError", "O gerador de código " + name + " esgotou os valores possíveis.");
    tx.commit();
    return value.asInteger();
}

void IdGenerator::raiseTo(const std::string& name, int32_t floor) {
    CheckName(name);
    storage_.execute("INSERT INTO gerador (NOME, VALOR) VALUES (:name, :floor) "
                     "ON CONFLICT (NOME) DO UPDATE SET VALOR = CASE WHEN gerador.VALOR > :floor THEN "
                     "gerador.VALOR ELSE :floor END",
                     {{"name", Value(name)}, {"floor", Value(floor)}});
}

} // namespace cadernal
