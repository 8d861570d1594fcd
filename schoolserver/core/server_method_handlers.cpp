// The work of each server method of TSM that is not a preparation, one handler a method with the
// signature its declaration (server/catalogue/tsm_methods.h) asks for, and the table that serves them.
#include "server_method_table.h"

#include "id_generator.h"
#include "period_locks.h"
#include "schema.h"
#include "transaction.h"

namespace cadernal {

namespace {

// The class, subject and period a method names, bound for kTermFilter.
NamedValues TermKey(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA,
                    const std::string& fBIMESTRE) {
    return {{"e", Value(fIDEMPRESA)},
            {"x", Value(fIDEXERCICIO)},
            {"t", Value(fIDTURMA)},
            {"m", Value(fIDMATERIA)},
            {"b", Value(fBIMESTRE)}};
}

const char* const kTermFilter =
    " WHERE ID_EMPRESA = :e AND ID_EXERCICIO = :x AND ID_TURMA = :t AND ID_MATERIA = :m AND BIMESTRE = :b";

// Stamps LANCADO on the period's evaluation distribution and on its detail records
// (presences or marks) for `method`. Answers whether any row was changed.
bool StampLaunched(Storage& storage, const char* method, const char* detailTable, int32_t fIDEMPRESA,
                   int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA, int32_t fLANC,
                   const std::string& fBIMESTRE) {
    if (fLANC != 0 && fLANC != 1)
        throw ServerError("EParamError", "O argumento fLANC deve ser 0 (liberado) ou 1 (lançado).");
    NamedValues term = TermKey(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE);
    term.emplace_back("lanc", Value(fLANC));
    Transaction tx(storage);
    // A locked bimester is neither launched again nor released.
    period_locks::RequireOpen(storage, fIDTURMA, fIDMATERIA, fBIMESTRE, method);
    int64_t changed =
        storage.execute(std::string("UPDATE avaliacao_distribuida SET LANCADO = :lanc") + kTermFilter, term);
    changed +=
        storage.execute(std::string("UPDATE ") + detailTable + " SET LANCADO = :lanc" + kTermFilter, term);
    tx.commit();
    return changed > 0;
}

// Reverses by characters, so an accented letter stays one character.
std::string ReverseUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t end = text.size();
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        out.append(text, start, end - start);
        end = start;
    }
    return out;
}

int32_t Serve(TSM::GeradordeID, MethodContext& session, const std::string& TableName) {
    return IdGenerator(session.storage).next(TableName);
}

bool Serve(TSM::Grava_LancadoPresenca, MethodContext& session, int32_t fIDEMPRESA, int32_t fIDEXERCICIO,
           int32_t fIDTURMA, int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE) {
    return StampLaunched(session.storage, "TSM.Grava_LancadoPresenca", "presenca", fIDEMPRESA, fIDEXERCICIO,
                         fIDTURMA, fIDMATERIA, fLANC, fBIMESTRE);
}

bool Serve(TSM::Grava_LancadoNotasAvaliacao, MethodContext& session, int32_t fIDEMPRESA, int32_t fIDEXERCICIO,
           int32_t fIDTURMA, int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE) {
    return StampLaunched(session.storage, "TSM.Grava_LancadoNotasAvaliacao", "notas_avaliacao", fIDEMPRESA,
                         fIDEXERCICIO, fIDTURMA, fIDMATERIA, fLANC, fBIMESTRE);
}

// Deletes the grade records of that period code, unless the school has locked it; answers whether
// any was deleted.
bool Serve(TSM::Deleta_NotasMateriaBimestre, MethodContext& session, int32_t fIDEMPRESA, int32_t fIDEXERCICIO,
           int32_t fIDTURMA, int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    Storage& storage = session.storage;
    Transaction tx(storage);
    period_locks::RequireOpen(storage, fIDTURMA, fIDMATERIA, fBIMESTRE, "TSM.Deleta_NotasMateriaBimestre");
    const int64_t deleted =
        storage.execute(std::string("DELETE FROM notas") + kTermFilter,
                        TermKey(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE));
    tx.commit();
    return deleted > 0;
}

// The session's own teacher only: the method names no teacher.
bool Serve(TSM::Altera_Senha, MethodContext& session, const std::string& fSENHAATUAL,
           const std::string& fSENHANOVA) {
    session.passwords.change(session.scope.teacher(), fSENHAATUAL, fSENHANOVA);
    return true;
}

// The school and year were admitted with the call: the token carries on a login the scope allows.
std::string Serve(TSM::Abre_Retomada, MethodContext& session, int32_t fIDEMPRESA, int32_t fIDEXERCICIO) {
    return session.resume.issue(session.scope.teacher(), fIDEMPRESA, fIDEXERCICIO);
}

bool Serve(TSM::Encerra_Retomada, MethodContext& session) {
    return session.resume.revoke();
}

int32_t Serve(TSM::Ping, MethodContext& session) {
    return SchemaVersion(session.storage);
}

std::string Serve(TSM::EchoString, MethodContext&, const std::string& Value) {
    return Value;
}

std::string Serve(TSM::ReverseString, MethodContext&, const std::string& Value) {
    return ReverseUtf8(Value);
}

// A declared method without its handler, or with a handler whose signature differs from the
// declaration, stops the build here.
template <typename M> ServedMethod Entry() {
    if constexpr (IsPreparation<M>)
        return Prepares<M>();
    else
        return Serves<M>(&Serve);
}

template <typename... M> std::vector<ServedMethod> Table(MethodList<M...>) {
    return {Entry<M>()...};
}

} // namespace

const std::vector<ServedMethod>& ServedMethods() {
    static const std::vector<ServedMethod> all = Table(TSM::Methods{});
    return all;
}

} // namespace cadernal
