/*
 * Reads the office's bimester locks from table entregue and turns them into refusals.
 * LockedBimesters folds every delivery record of a class and subject into one bit mask.
 * RequireOpen tests that mask for one bimester and RequireNoLock for any; IsOfficeField and
 * ClosesRowsOf only match names.
 */
#include "period_locks.h"

#include "server/catalogue/provider_names.h"

#include "dataset/provider.h"

#include <algorithm>
#include <array>

namespace cadernal::period_locks {

namespace {

constexpr std::array<ProviderName, 2> kClosedByLock = {"Dsp_Notas", "Dsp_NotasAvaliacao"};

// Bits 1..4: the bimesters of the class and subject locked by any of its delivery records.
unsigned LockedBimesters(Storage& storage, int32_t turma, int32_t materia) {
    // An aggregate without GROUP BY answers exactly one row, with nulls when no record matches, so
    // rows.front() exists even for a class with no delivery record.
    const QueryResult r = storage.query(
        "SELECT MAX(CASE WHEN TRAVADO1 = 1 THEN 1 END), MAX(CASE WHEN TRAVADO2 = 1 THEN 1 END), "
        "MAX(CASE WHEN TRAVADO3 = 1 THEN 1 END), MAX(CASE WHEN TRAVADO4 = 1 THEN 1 END) FROM entregue "
        "WHERE ID_TURMA = :t AND ID_MATERIA = :m",
        {{"t", Value(turma)}, {"m", Value(materia)}});
    unsigned locked = 0;
    for (size_t n = 0; n < 4; ++n)
        if (const Value& flag = r.rows.front()[n]; !flag.isNull() && flag.asInteger() == 1)
            locked |= 1u << (n + 1);
    return locked;
}

std::string ClassSubject(int32_t turma, int32_t materia) {
    return "da turma " + std::to_string(turma) + ", matéria " + std::to_string(materia) + ",";
}

} // namespace

bool IsOfficeField(std::string_view field) {
    // The name must be the prefix plus one digit from 1 to 4: TRAVADO3 and DATATRAVADO1 match,
    // TRAVADO5 and TRAVADO10 do not.
    for (std::string_view prefix : {"TRAVADO", "DATATRAVADO"})
        if (field.size() == prefix.size() + 1 && field.starts_with(prefix) && field.back() >= '1' &&
            field.back() <= '4')
            return true;
    return false;
}

bool ClosesRowsOf(std::string_view provider) {
    return std::any_of(kClosedByLock.begin(), kClosedByLock.end(),
                       [&](ProviderName p) { return p.view() == provider; });
}

void RequireOpen(Storage& storage, int32_t turma, int32_t materia, const std::string& bimestre,
                 const std::string& what) {
    // Only the codes 1 to 4 can be locked, and the others return without a query; for code 2 the
    // test below is against 1u << 2 = 4.
    if (bimestre.size() != 1 || bimestre[0] < '1' || bimestre[0] > '4')
        return;
    if (LockedBimesters(storage, turma, materia) & (1u << (bimestre[0] - '0')))
        throw ServerError("EAccessError", "Acesso negado: o " + bimestre + "º bimestre " +
                                              ClassSubject(turma, materia) + " está travado pela escola; " +
                                              what + " não pode alterá-lo.");
}

void RequireNoLock(Storage& storage, int32_t turma, int32_t materia, const std::string& what) {
    if (LockedBimesters(storage, turma, materia) != 0)
        throw ServerError("EAccessError", "Acesso negado: a entrega " + ClassSubject(turma, materia) +
                                              " tem bimestre travado pela escola; " + what +
                                              " não pode ser excluído nem passar a outra turma ou matéria.");
}

} // namespace cadernal::period_locks
