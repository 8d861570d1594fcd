/*
 * Produces the three outputs of the attendance screen's open lesson from the shared TDM datasets:
 * the presence diary preview, the contents legend preview and the CSV rows laid out like the
 * diary. Each diary path first reads the period's presences and grouped lessons in one
 * fetchTogether round trip. It then hands off to the report code or to MontaDiarioPresenca while
 * that period data is loaded. Last, LeAula reloads only the lesson's own presences, so the
 * screen's sheet again holds the open lesson and starts on its first row.
 */
#include "attendance/diary_printing.h"

#include "reports/diario_presenca.h"
#include "reports/emissao_diario.h"

#include <QCoreApplication>

#include <map>

namespace cadernal {

namespace {

// Moves the subject cursor to the selected class and subject row, so the emitters called after it
// find that row current. An inactive dataset is left as it is.
void PosicionaMateria(TDM& dm, const ClassSelection& s) {
    DataSet& materia = dm.Cds_MateriaProfessorP;
    if (materia.active())
        materia.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)});
}

// Collects the header values that every print path shares. conferencia carries alteravel, so a
// lesson that may still change prints with the conference mark. The program folder is the running
// executable's directory.
EmissaoDoDiario Emissao(const ClassContext& ctx, const AulaImpressa& aula) {
    return {.bimestre = aula.bimestre,
            .nomeProfessor = ctx.login.nomeProfessor,
            .conferencia = aula.alteravel,
            .aulasPrevistas = aula.aulasPrevistas,
            .aulasDadas = aula.aulasDadas,
            .pastaDoPrograma = QCoreApplication::applicationDirPath()};
}

// The period's presences and lessons for the diary; the lesson's own are read again afterwards.
void LePeriodo(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    // Both period queries share a single server round trip.
    dm.fetchTogether([&] {
        dm.Cds_Dados_PresencaBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre);
        dm.Cds_Dados_AgrupaPresenca(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre);
    });
}

void LeAula(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    // Replaces the period rows the reports used with the open lesson's presences. The rewind then
    // puts the grid back on the first student.
    dm.Cds_Dados_Presenca(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre, aula.dataAula);
    dm.Cds_DigitacaoPresenca.first();
}

} // namespace

void ImprimeDiarioPresenca(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula, QWidget* parent) {
    // The order is needed: the report reads the period data, and LeAula must come last so the
    // screen's later writes work on the lesson's own rows.
    LePeriodo(dm, ctx, aula);
    PosicionaMateria(dm, ctx.selection);
    EmiteDiarioPresenca(dm, ctx.login, Emissao(ctx, aula), NaVisualizacao(parent));
    LeAula(dm, ctx, aula);
}

CsvRows PlanilhaDaPresenca(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula) {
    LePeriodo(dm, ctx, aula);
    // The sheet's rows and situations; the diary completes its list to 50 and frames the situation.
    std::map<std::string, std::string> situacoes;
    // Maps each call number to its SITUACAO from the period sheet. A repeated call number keeps
    // the last value read.
    DataSet& folha = dm.Cds_DigitacaoPresenca;
    for (folha.first(); !folha.eof(); folha.next())
        situacoes[folha.FieldByName("CHAMADA").asString()] = folha.FieldByName("SITUACAO").asString();
    // The blocks must be built before LeAula, while the period data is still loaded. Each block
    // carries its own lesson columns and one line per student.
    const std::vector<BlocoPresenca> blocos = MontaDiarioPresenca(dm, aula.bimestre);
    LeAula(dm, ctx, aula);

    CsvRows linhas{{"CH", "Nome do(a) Aluno(a)", "Situação"}};
    // Adds one "dd/mm" column per lesson, block after block. For example, blocks of 25 and 20
    // lessons give 3 + 45 = 48 header cells.
    for (const BlocoPresenca& b : blocos)
        for (const ColunaDoDiario& c : b.colunas)
            linhas.front().push_back(c.dia + "/" + c.mes);
    // The first block's lines fix the row count and the row order. A line whose call number is not
    // on the sheet, such as a filler line of the diary, is skipped.
    const size_t rows = blocos.front().linhas.size();
    for (size_t r = 0; r < rows; ++r) {
        const LinhaPresenca& primeira = blocos.front().linhas[r];
        const auto situacao = situacoes.find(primeira.chamada);
        if (situacao == situacoes.end())
            continue;
        CsvRow linha{primeira.chamada, primeira.nome, situacao->second};
        // Each block adds exactly its column count, so the cells line up under the header. A block
        // with fewer lines or fewer marks pads with empty strings.
        for (const BlocoPresenca& b : blocos) {
            const std::vector<std::string>& marcas =
                r < b.linhas.size() ? b.linhas[r].marcas : std::vector<std::string>();
            for (size_t c = 0; c < b.colunas.size(); ++c)
                linha.push_back(c < marcas.size() ? marcas[c] : std::string());
        }
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

// Reads only the period's contents. An empty Cds_Conteudo returns false before any positioning or
// preview.
bool ImprimeLegenda(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula, QWidget* parent) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    dm.Cds_Dados_ConteudoBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre);
    if (dm.Cds_Conteudo.isEmpty())
        return false;
    PosicionaMateria(dm, s);
    EmiteLegenda(dm, Emissao(ctx, aula), NaVisualizacao(parent));
    return true;
}

} // namespace cadernal
