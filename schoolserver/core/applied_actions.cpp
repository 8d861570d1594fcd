/*
 * Keeps the reply each teacher's action got, in acao_aplicada keyed by teacher and the client's
 * action id, so a resent action can be answered from the stored reply. Find runs Lookup's
 * statement and reads its answer through StoredReply; Record stores a reply after the action is
 * applied, and ForgetOld deletes rows created more than kKeptDays before `now`.
 */
#include "applied_actions.h"

namespace cadernal::applied_actions {

std::optional<std::string> Find(Storage& storage, int32_t teacher, const std::string& id) {
    const Statement lookup = Lookup(teacher, id);
    return StoredReply(storage.query(lookup.sql, lookup.params));
}

Statement Lookup(int32_t teacher, const std::string& id) {
    return {"SELECT RESPOSTA FROM acao_aplicada WHERE ID_PROFESSOR = :t AND ID_ACAO = :a",
            {{"t", Value(teacher)}, {"a", Value(id)}}};
}

std::optional<std::string> StoredReply(const QueryResult& answer) {
    if (answer.rows.empty())
        return std::nullopt;
    // The first row's only selected column, RESPOSTA, read as text; an empty answer means the
    // action is unknown or already forgotten.
    return answer.rows.front().front().asString();
}

void Record(Storage& storage, int32_t teacher, const std::string& id, const std::string& reply,
            DateTime now) {
    storage.execute(
        "INSERT INTO acao_aplicada (ID_PROFESSOR, ID_ACAO, RESPOSTA, CRIADO) VALUES (:t, :a, :r, :c)",
        {{"t", Value(teacher)}, {"a", Value(id)}, {"r", Value::blob(reply)}, {"c", Value(now)}});
}

int64_t ForgetOld(Storage& storage, DateTime now) {
    return storage.execute("DELETE FROM acao_aplicada WHERE CRIADO < :limit",
                           {{"limit", Value(now.addDays(-kKeptDays))}});
}

} // namespace cadernal::applied_actions
