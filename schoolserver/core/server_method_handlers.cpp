// The work of each server method of TSM that is not a preparation, one handler a method with the
// signature its declaration (server/catalogue/tsm_methods.h) asks for, and the table that serves them.
#include "server_method_table.h"

#include "id_generator.h"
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
// (presences or marks). Answers whether any row was changed.
bool StampLaunched(Storage& storage, const char* detailTable, NamedValues term, int32_t fLANC) {
    if (fLANC != 0 && fLANC != 1)
        throw ServerError("EParamError", "O argumento fLANC deve ser 0 (liberado) ou 1 (lançado).");
    term.emplace_back("lanc", Value(fLANC));
    Transaction tx(storage);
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

int32_t Serve(TSM::GeradordeID, Storage& storage, const std::string& TableName) {
    return IdGenerator(storage).next(TableName);
}

bool Serve(TSM::Grava_LancadoPresenca, Storage& storage, int32_t fIDEMPRESA, int32_t fIDEXERCICIO,
           int32_t fIDTURMA, int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE) {
    return StampLaunched(storage, "presenca",
                         TermKey(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE), fLANC);
}

bool Serve(TSM::Grava_LancadoNotasAvaliacao, Storage& storage, int32_t fIDEMPRESA, int32_t fIDEXERCICIO,
           int32_t fIDTURMA, int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE) {
    return StampLaunched(storage, "notas_avaliacao",
                         TermKey(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE), fLANC);
}

// Deletes the grade records of that period code; answers whether any was deleted.
bool Serve(TSM::Deleta_NotasMateriaBimestre, Storage& storage, int32_t fIDEMPRESA, int32_t fIDEXERCICIO,
           int32_t fIDTURMA, int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    Transaction tx(storage);
    const int64_t deleted =
        storage.execute(std::string("DELETE FROM notas") + kTermFilter,
                        TermKey(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE));
    tx.commit();
    return deleted > 0;
}

std::string Serve(TSM::EchoString, Storage&, const std::string& Value) {
    return Value;
}

std::string Serve(TSM::ReverseString, Storage&, const std::string& Value) {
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
