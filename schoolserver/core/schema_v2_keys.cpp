#include "schema_v2_keys.h"

#include "unique_keys.h"

#include <vector>

namespace cadernal::schema {

void AddUniqueKeys(Storage& storage, const SchoolLog& log) {
    // School, school year, class and subject, then each key's own columns (dates by calendar day,
    // so a time of day never makes two rows of one lesson distinct).
    const std::string classSubject = "ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA";
    // The latest id is the row's last write; a done lesson, a launched or closed distribution and
    // a school's lock outweigh it, since dropping them would reopen what was closed.
    const std::vector<UniqueKey> keys = {
        {"presenca", classSubject + ", ID_ALUNO, CHAMADA, date(DATAAULA), GERMINADA", "ID DESC",
         "o de maior ID"},
        {"presenca_data", classSubject + ", date(DATAAULA), GEMINADA", "FEITO DESC, ID DESC",
         "o de FEITO 1, depois o de maior ID"},
        {"conteudo", classSubject + ", date(DATAAULA), GERMINADA", "ID DESC", "o de maior ID"},
        {"aulas", classSubject, "ID DESC", "o de maior ID"},
        {"entregue", classSubject,
         "COALESCE(TRAVADO1, 0) + COALESCE(TRAVADO2, 0) + COALESCE(TRAVADO3, 0) + COALESCE(TRAVADO4, 0) "
         "DESC, "
         "ID DESC",
         "o de mais bimestres travados, depois o de maior ID"},
        {"avaliacao_distribuida", classSubject + ", BIMESTRE", "LANCADO DESC, FECHADO DESC, ID DESC",
         "o LANCADO, depois o FECHADO, depois o de maior ID"},
    };
    CreateUniqueKeys(storage, log, 2, keys);
}

} // namespace cadernal::schema
