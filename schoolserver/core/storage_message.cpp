/*
 * Turns a SQLite result code into a Portuguese message for the client, ending with the code
 * itself. Exact extended constraint codes are matched first, then the primary code, and any other
 * code gets a generic text.
 */
#include "storage_message.h"

#include <sqlite3.h>

namespace cadernal {

std::string StorageMessage(int rc) {
    std::string text;
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        text = "Já existe um registro com esses dados";
        break;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        text = "O registro se refere a um registro que não existe, ou outro registro depende dele";
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        text = "Um campo obrigatório do registro ficou sem valor";
        break;
    default:
        // The low byte of an extended code is its primary code, so SQLITE_IOERR_FSYNC falls under
        // SQLITE_IOERR and SQLITE_CONSTRAINT_CHECK under SQLITE_CONSTRAINT.
        switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            text = "Banco de dados ocupado por outra gravação; tente novamente";
            break;
        case SQLITE_CONSTRAINT:
            text = "O registro viola uma regra do banco de dados";
            break;
        case SQLITE_FULL:
            text = "Disco cheio: o banco de dados não pode crescer";
            break;
        case SQLITE_IOERR:
            text = "Erro de leitura ou gravação no disco do servidor";
            break;
        case SQLITE_CANTOPEN:
            text = "Não foi possível abrir o arquivo do banco de dados";
            break;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            text = "O arquivo não é um banco de dados válido";
            break;
        case SQLITE_READONLY:
            text = "O banco de dados está aberto somente para leitura";
            break;
        default:
            text = "Erro no banco de dados";
            break;
        }
    }
    // The number shown is the full code, so SQLITE_BUSY ends with "(código 5).".
    return text + " (código " + std::to_string(rc) + ").";
}

} // namespace cadernal
