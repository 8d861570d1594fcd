#include "schema_v2_keys.h"

#include <string>

namespace cadernal::schema {

namespace {

// One unique key: school, school year, class and subject plus its own columns (dates by
// calendar day, so a time of day never makes two rows of one lesson distinct) and, among rows
// stored twice, which one stays.
struct UniqueKey {
    const char* table;
    const char* own;       // the key's columns after class and subject; empty: none
    const char* keptFirst; // ORDER BY that puts the kept row first
    const char* rule;      // the same in words, for the log
};

// The latest id is the row's last write; a done lesson, a launched or closed distribution and
// a school's lock outweigh it, since dropping them would reopen what was closed.
constexpr UniqueKey kKeys[] = {
    {"presenca", "ID_ALUNO, CHAMADA, date(DATAAULA), GERMINADA", "ID DESC", "o de maior ID"},
    {"presenca_data", "date(DATAAULA), GEMINADA", "FEITO DESC, ID DESC",
     "o de FEITO 1, depois o de maior ID"},
    {"conteudo", "date(DATAAULA), GERMINADA", "ID DESC", "o de maior ID"},
    {"aulas", "", "ID DESC", "o de maior ID"},
    {"entregue", "",
     "COALESCE(TRAVADO1, 0) + COALESCE(TRAVADO2, 0) + COALESCE(TRAVADO3, 0) + COALESCE(TRAVADO4, 0) DESC, "
     "ID DESC",
     "o de mais bimestres travados, depois o de maior ID"},
    {"avaliacao_distribuida", "BIMESTRE", "LANCADO DESC, FECHADO DESC, ID DESC",
     "o LANCADO, depois o FECHADO, depois o de maior ID"},
};

std::string Columns(const UniqueKey& key) {
    std::string columns = "ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA";
    if (*key.own)
        columns += std::string(", ") + key.own;
    return columns;
}

// What merging one table did: keys stored more than once, rows removed.
struct Merged {
    int64_t keys = 0;
    int64_t removed = 0;
};

Merged MergeDuplicates(Storage& storage, const UniqueKey& key) {
    const std::string table = key.table, columns = Columns(key);
    Merged merged;
    merged.keys = storage
                      .query("SELECT COUNT(*) FROM (SELECT 1 FROM " + table + " GROUP BY " + columns +
                             " HAVING COUNT(*) > 1)")
                      .rows.front()
                      .front()
                      .asInteger();
    if (merged.keys > 0)
        merged.removed =
            storage.execute("DELETE FROM " + table + " WHERE ID IN (SELECT ID FROM (SELECT ID, " +
                            "ROW_NUMBER() OVER (PARTITION BY " + columns + " ORDER BY " + key.keptFirst +
                            ") AS n FROM " + table + ") WHERE n > 1)");
    return merged;
}

} // namespace

void AddUniqueKeys(Storage& storage, const SchoolLog& log) {
    for (const UniqueKey& key : kKeys) {
        const Merged merged = MergeDuplicates(storage, key);
        if (merged.keys > 0 && log)
            log(std::string("esquema 2: ") + key.table + ": " + std::to_string(merged.removed) +
                " registro(s) repetido(s) removido(s) em " + std::to_string(merged.keys) +
                " chave(s); ficou " + key.rule + ".");
        storage.execute("CREATE UNIQUE INDEX " + std::string(key.table) + "_chave ON " + key.table + " (" +
                        Columns(key) + ")");
    }
}

} // namespace cadernal::schema
