/*
 * Decides which diary documents a period offers, reads every list those documents need in one
 * server action, and builds the attendance, evaluation and grade sheets over the result. It
 * returns one emitting closure per document that has rows. The closures hold the data module by
 * reference and the context and emission values by copy, so they must run while dm is alive. The
 * stub's distribution rows come from a twin data set opened with the stub's own period, beside the
 * diary's Cds_AvaliacaoDistribuidaTurma.
 */
#include "reports/printing/diary_run.h"

#include "attendance/presence_sheet.h"
#include "classroom/period_rules.h"
#include "evaluation/evaluation_diary.h"
#include "evaluation/sheet_builder.h"
#include "grades/grade_sheet_builder.h"
#include "reports/diario_canhoto.h"
#include "server/server_action.h"

namespace cadernal {

namespace {

// The attendance sheet's lesson date: the diaries take their columns from the period's lessons,
// so it only fills the sheet's date column.
const DateTime kDataDoDiario = DateTime::fromDate(2015, 1, 1);

// Runs inside fetchWith in PreparaDiario, so its reads travel with the one action sent there.
void Leituras(TDM& dm, const ClassContext& ctx, const std::string& bimestre, const DocumentosDoDiario& d) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    if (d.avaliacao)
        Leituras_NotasAvaliacaodaTurma(dm, ctx, bimestre);
    // With only the evaluation diary asked for, nothing below is needed, because the attendance
    // sheet is never built.
    if (!d.presenca && !d.conteudo)
        return;
    // What the attendance sheet is built from, unless the evaluation sheet's read brings it.
    if (!d.avaliacao) {
        dm.Cds_Dados_RemanejamentoANO(l.idEmpresa, l.idExercicio);
        dm.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
        dm.Cds_Dados_EnturmcaoAlunoporTurma(l.idEmpresa, l.idExercicio, s.idTurma);
        dm.Cds_Dados_AulasTurma(l.idEmpresa, l.idExercicio, s.idTurma);
        dm.Cds_Dados_AvalicaoDistribuidaTurma(l.idEmpresa, l.idExercicio, s.idTurma, bimestre);
    }
    // The whole period's presences: the diary's marks; the sheet finds none of its own date.
    dm.Cds_Dados_PresencaBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, bimestre);
    dm.Cds_Dados_MateriasdoProfessorP(l.idEmpresa, l.idExercicio, l.idProfessor);
    // A semester's attendance sheet lists by the points read, so the grades are read only for a
    // semester period.
    if (PeriodoSemestral(bimestre))
        dm.Cds_Dados_Notas(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
    if (d.presenca)
        dm.Cds_Dados_AgrupaPresenca(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, bimestre);
    if (d.conteudo)
        dm.Cds_Dados_ConteudoBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, bimestre);
}

} // namespace

// A two-month period offers all three documents, a semester offers attendance and content only,
// and any other code offers none. canhoto is never set here; PreparaDiario decides it on its own.
DocumentosDoDiario DocumentosDoPeriodo(const std::string& codigo) {
    if (!PeriodoBimestral(codigo) && !PeriodoSemestral(codigo))
        return {}; // the final result, or no period chosen
    return {.presenca = true, .conteudo = true, .avaliacao = PeriodoBimestral(codigo)};
}

std::vector<DocumentoDoDiario> PreparaDiario(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                             const DocumentosDoDiario& pedidos,
                                             const QString& pastaDoPrograma,
                                             const std::string& bimestreDoCanhoto) {
    const DocumentosDoDiario oferecidos = DocumentosDoPeriodo(bimestre);
    // A document survives only when it is both asked for and offered. The stub does not depend on
    // the diary's offer: it needs only both period codes to be non-empty, so it can print even
    // when the diary period offers nothing.
    const DocumentosDoDiario d{.presenca = pedidos.presenca && oferecidos.presenca,
                               .conteudo = pedidos.conteudo && oferecidos.conteudo,
                               .avaliacao = pedidos.avaliacao && oferecidos.avaliacao,
                               .canhoto = pedidos.canhoto && !bimestre.empty() && !bimestreDoCanhoto.empty()};
    std::vector<DocumentoDoDiario> documentos;
    // When nothing is asked for, no server action is opened.
    if (!d.presenca && !d.conteudo && !d.avaliacao && !d.canhoto)
        return documentos;
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    ServerAction leitura = dm.beginAction();
    dm.fetchWith(leitura, [&] {
        Leituras(dm, ctx, bimestre, d);
        if (d.canhoto) {
            Leituras_NotasdaTurma(dm, ctx);
            // When only the stub is asked for, Leituras reads nothing of its own, so the year's
            // configuration is read here for the stub.
            dm.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
        }
    });
    // The stub's period may differ from the diary's: its distribution rows come apart.
    std::unique_ptr<DataSet> distribuicaoDoCanhoto;
    if (d.canhoto) {
        distribuicaoDoCanhoto = dm.twin("Cds_AvaliacaoDistribuidaTurma");
        // Only ConferenciaDoCanhoto reads this data set; it rides the same action as the other
        // reads.
        dm.addOpen(leitura, *distribuicaoDoCanhoto,
                   {{"pIDEMPRESA", Value(l.idEmpresa)},
                    {"pIDEXERCICIO", Value(l.idExercicio)},
                    {"pIDTURMA", Value(s.idTurma)},
                    {"pBIMESTRE", Value(bimestreDoCanhoto)}});
    }
    // Everything queued above leaves in this single send; every sheet below is built only after it
    // returns.
    leitura.send();

    // A period with no lessons row falls back to a default-built AulasDoPeriodo instead of
    // stopping the run.
    const auto aulas = LocalizaAulasDoPeriodo(dm.Cds_Aulas, s, bimestre).value_or(AulasDoPeriodo{});
    EmissaoDoDiario e{.bimestre = bimestre,
                      .nomeProfessor = ctx.login.nomeProfessor,
                      .conferencia = PeriodoAberto(dm.Cds_AvaliacaoDistribuidaTurma, s.idMateria),
                      .aulasPrevistas = std::to_string(aulas.previstas),
                      .aulasDadas = std::to_string(aulas.dadas),
                      .pastaDoPrograma = pastaDoPrograma};
    if (d.presenca || d.conteudo) {
        // The sheet of a semester lists by the points read; the lessons row stands on the subject.
        Limpa_DigitacaoPresenca(dm);
        Monta_PresencaLida(dm, ctx, bimestre, kDataDoDiario, 1);
        // The attendance diary reads the current row of Cds_MateriaProfessorP, so the row is
        // positioned on this class and subject right after the read.
        dm.Cds_MateriaProfessorP.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)});
        // Attendance and content both need students on the sheet; content also needs content rows.
        const bool comAlunos = !dm.Cds_DigitacaoPresenca.isEmpty();
        if (d.presenca && comAlunos)
            documentos.push_back({QStringLiteral("Frequência"), [&dm, ctx, e](const SaidaDoRelatorio& saida) {
                                      EmiteDiarioPresenca(dm, ctx.login, e, saida);
                                  }});
        if (d.conteudo && comAlunos && !dm.Cds_Conteudo.isEmpty())
            documentos.push_back({QStringLiteral("Conteúdo"),
                                  [&dm, e](const SaidaDoRelatorio& saida) { EmiteLegenda(dm, e, saida); }});
    }
    if (d.avaliacao) {
        Monta_NotasAvaliacaoLida(dm, ctx, bimestre);
        if (!dm.Cds_DigitacaoNotaAvaliacao.isEmpty())
            documentos.push_back({QStringLiteral("Avaliação"), [&dm, ctx, e](const SaidaDoRelatorio& saida) {
                                      ImprimeDiarioAvaliacao(dm, ctx, e, saida);
                                  }});
    }
    if (d.canhoto) {
        Monta_NotasdaTurmaLida(dm, ctx);
        // When no subject row is found for the stub, PONCON is empty and ConferenciaDoCanhoto
        // decides with that empty value.
        const std::string poncon = LocalizaMateriaDoCanhoto(dm, ctx)
                                       ? dm.Cds_MateriaProfessor.FieldByName("PONCON").asString()
                                       : std::string();
        const bool conferencia =
            ConferenciaDoCanhoto(*distribuicaoDoCanhoto, s.idMateria, poncon, bimestreDoCanhoto);
        if (!dm.Cds_DigitacaoNota.isEmpty())
            documentos.push_back({QStringLiteral("Canhoto"),
                                  [&dm, ctx, bimestreDoCanhoto, conferencia](const SaidaDoRelatorio& saida) {
                                      EmiteCanhoto(dm, ctx, bimestreDoCanhoto, conferencia, saida);
                                  },
                                  true});
    }
    // The order is fixed by the push order: attendance, content, evaluation, stub, whatever the
    // order of the ticks.
    return documentos;
}

} // namespace cadernal
