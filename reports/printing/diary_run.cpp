#include "reports/printing/diary_run.h"

#include "attendance/presence_sheet.h"
#include "classroom/period_rules.h"
#include "evaluation/evaluation_diary.h"
#include "evaluation/sheet_builder.h"

namespace cadernal {

namespace {

const std::string kResultadoFinal = "RESULTADO FINAL";

// The attendance sheet's lesson date: the diaries take their columns from the period's lessons,
// so it only fills the sheet's date column.
const DateTime kDataDoDiario = DateTime::fromDate(2015, 1, 1);

// The planned and given lessons of a period from the subject's lessons row; a semester adds its
// two bimesters.
std::pair<int32_t, int32_t> AulasDoPeriodo(TDM& dm, const ClassSelection& s, const std::string& codigo) {
    DataSet& aulas = dm.Cds_Aulas;
    if (!aulas.active() || !aulas.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)}))
        return {0, 0};
    std::vector<std::string> bimestres;
    if (PeriodoBimestral(codigo))
        bimestres = {codigo};
    else if (codigo == "R")
        bimestres = {"1", "2"};
    else if (codigo == "F")
        bimestres = {"3", "4"};
    int32_t previstas = 0;
    int32_t dadas = 0;
    for (const std::string& b : bimestres) {
        previstas += aulas.FieldByName("AULASPREVISTAS" + b).asInteger();
        dadas += aulas.FieldByName("AULASDADAS" + b).asInteger();
    }
    return {previstas, dadas};
}

void Leituras(TDM& dm, const ClassContext& ctx, const std::string& bimestre, const DocumentosDoDiario& d) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    if (d.avaliacao)
        Leituras_NotasAvaliacaodaTurma(dm, ctx, bimestre);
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
    if (PeriodoSemestral(bimestre))
        dm.Cds_Dados_Notas(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
    if (d.presenca)
        dm.Cds_Dados_AgrupaPresenca(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, bimestre);
    if (d.conteudo)
        dm.Cds_Dados_ConteudoBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, bimestre);
}

} // namespace

std::vector<std::string> ListaPeriodosDoDiario(int quantBim, bool fechamentoSemestral) {
    std::vector<std::string> lista = ListaPeriodos(quantBim, fechamentoSemestral && quantBim == 4);
    lista.push_back(kResultadoFinal);
    return lista;
}

std::string CodigoDoDiario(const std::string& item) {
    return item == kResultadoFinal ? "O" : CodigoPeriodo(item);
}

DocumentosDoDiario DocumentosDoPeriodo(const std::string& codigo) {
    if (!PeriodoBimestral(codigo) && !PeriodoSemestral(codigo))
        return {}; // the final result, or no period chosen
    return {.presenca = true, .conteudo = true, .avaliacao = PeriodoBimestral(codigo)};
}

std::vector<DocumentoDoDiario> PreparaDiario(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                             const DocumentosDoDiario& pedidos,
                                             const QString& pastaDoPrograma) {
    const DocumentosDoDiario oferecidos = DocumentosDoPeriodo(bimestre);
    const DocumentosDoDiario d{.presenca = pedidos.presenca && oferecidos.presenca,
                               .conteudo = pedidos.conteudo && oferecidos.conteudo,
                               .avaliacao = pedidos.avaliacao && oferecidos.avaliacao};
    std::vector<DocumentoDoDiario> documentos;
    if (!d.presenca && !d.conteudo && !d.avaliacao)
        return documentos;
    dm.fetchTogether([&] { Leituras(dm, ctx, bimestre, d); });

    const ClassSelection& s = ctx.selection;
    const auto [previstas, dadas] = AulasDoPeriodo(dm, s, bimestre);
    EmissaoDoDiario e{.bimestre = bimestre,
                      .nomeProfessor = ctx.login.nomeProfessor,
                      .conferencia = PeriodoAberto(dm.Cds_AvaliacaoDistribuidaTurma, s.idMateria),
                      .aulasPrevistas = std::to_string(previstas),
                      .aulasDadas = std::to_string(dadas),
                      .pastaDoPrograma = pastaDoPrograma};
    if (d.presenca || d.conteudo) {
        // The sheet of a semester lists by the points read; the lessons row stands on the subject.
        Limpa_DigitacaoPresenca(dm);
        Monta_PresencaLida(dm, ctx, bimestre, kDataDoDiario, 1);
        dm.Cds_MateriaProfessorP.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)});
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
    return documentos;
}

} // namespace cadernal
