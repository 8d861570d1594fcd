/*
 * Writes the entry screen's changes through the shared datasets. DefineAvaliacao edits or appends
 * the distributed record, and GravaNotas may close it. Both send the change logs of the
 * distributed and marks datasets through Envia as one server action. The SeDiferente helpers write
 * a field only when it is null or differs, and a record left unmodified is cancelled rather than
 * posted. Only GravaNotas's marks-only path lets the action wait in the journal; a closing or a
 * pending definition is sent without that allowance.
 */
#include "evaluation/entry_writer.h"

#include "classroom/send_explained.h"
#include "evaluation/subject_rows.h"

#include <optional>
#include <utility>

namespace cadernal {

namespace {

// Sends the change logs of the marks and distributed records as one action; with `pendente`
// (what the teacher reads of it) it may wait in the journal. Answers how it ended.
ServerAction::Delivery
Envia(TDM& dm, const std::optional<std::pair<std::string, std::string>>& pendente = std::nullopt,
      const char* depoisDaFalha = kDepoisDaFalhaNaAvaliacao) {
    // Both change logs go into the same action, so the marks and the closing are stored together
    // or not at all; depoisDaFalha is handed on for the failure message.
    return SendExplained(
        [&] {
            ServerAction acao = dm.beginAction();
            acao.apply(dm.Cds_AvaliacaoDistribuidaTurma);
            acao.apply(dm.Cds_NotasAvaliacao);
            // When neither log holds a change, nothing goes to the server and Stored is answered,
            // as after a save.
            if (acao.empty())
                return ServerAction::Delivery::Stored;
            // Only with `pendente` may the action be kept in the journal when offline, under that
            // description and scope.
            if (pendente)
                acao.keepWhenOffline(pendente->first, pendente->second);
            return acao.send();
        },
        depoisDaFalha);
}

// A null field is always written, even with an empty text; an equal value is left alone.
void SeDiferente(Field& f, const std::string& texto) {
    if (f.isNull() || f.asString() != texto)
        f.setAsString(texto);
}

void SeDiferente(Field& f, Currency valor) {
    if (f.isNull() || f.asCurrency() != valor)
        f.setAsCurrency(valor);
}

void SeDiferente(Field& f, int32_t valor) {
    if (f.isNull() || f.asInteger() != valor)
        f.setAsInteger(valor);
}

} // namespace

void DefineAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre, const std::string& poncon,
                     const DefinicaoDigitada& d) {
    DataSet& r = dm.Cds_AvaliacaoDistribuidaTurma;
    const std::string k = std::to_string(d.n);
    // A found record is edited in place; otherwise a new row is appended carrying the key fields
    // of company, year, class, subject and bimester.
    if (LocalizaDistribuicao(dm, ctx, bimestre)) {
        r.edit();
    } else {
        r.append();
        r.FieldByName("ID_EMPRESA").setAsInteger(ctx.login.idEmpresa);
        r.FieldByName("ID_EXERCICIO").setAsInteger(ctx.login.idExercicio);
        r.FieldByName("ID_TURMA").setAsInteger(ctx.selection.idTurma);
        r.FieldByName("ID_MATERIA").setAsInteger(ctx.selection.idMateria);
        r.FieldByName("BIMESTRE").setAsString(bimestre);
    }
    // SOMAn is 1 when the evaluation counts toward the total and 0 for an extra; for example, an
    // extra evaluation 3 sets SOMA3 to 0.
    SeDiferente(r.FieldByName("SOMA" + k), int32_t(d.extra ? 0 : 1));
    // Concept subjects keep the letter in AVALIACAOCn, and points subjects parse the money text
    // into AVALIACAOn.
    if (poncon == "C")
        SeDiferente(r.FieldByName("AVALIACAOC" + k), d.valor);
    else
        SeDiferente(r.FieldByName("AVALIACAO" + k), Currency::parse(d.valor));
    SeDiferente(r.FieldByName("NOMECLATURAAV" + k), d.nome);
    // When nothing changed, the edit is dropped, so the log stays empty and Envia sends nothing.
    if (r.modified())
        r.post();
    else
        r.cancel();
    Envia(dm);
}

ServerAction::Delivery GravaNotas(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                  bool fechaDistribuicao, const char* depoisDaFalha) {
    DataSet& r = dm.Cds_AvaliacaoDistribuidaTurma;
    // The closing is written only when the record exists and is not already FECHADO 1 with STATUS
    // 0; for example, FECHADO 1 with STATUS 2 is rewritten to STATUS 0.
    if (fechaDistribuicao && LocalizaDistribuicao(dm, ctx, bimestre) &&
        (r.FieldByName("FECHADO").asInteger() != 1 || r.FieldByName("STATUS").asInteger() != 0)) {
        r.edit();
        r.FieldByName("FECHADO").setAsInteger(1);
        r.FieldByName("STATUS").setAsInteger(0);
        r.post();
        return Envia(dm, std::nullopt, depoisDaFalha); // a closing needs the server
    }
    // An evaluation's definition left unsent by a failed F2 needs the server as well.
    if (r.changeCount() > 0)
        return Envia(dm, std::nullopt, depoisDaFalha);
    // Marks alone may wait in the journal, described by class and bimester and filed under the
    // class-and-subject scope.
    const std::string escopo = EscopoTurma(ctx.selection.idTurma, ctx.selection.idMateria);
    return Envia(
        dm, std::pair{"Notas de avaliação, " + NomeTurma(ctx.selection) + ", bimestre " + bimestre, escopo},
        depoisDaFalha);
}

} // namespace cadernal
