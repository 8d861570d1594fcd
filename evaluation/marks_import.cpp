/*
 * Reads a CSV copy of the overview sheet, builds a preview, and stores the accepted marks.
 * PreviaDasNotas maps header titles to fields through MontaGrid_Avaliacao and reads the
 * configuration, definitions and stored values once. For each data row it compares every mark cell
 * with the sheet, checks changed cells with the entry's own steps, and cancels any record it
 * prepared. GravaImportacaoDasNotas replays the accepted marks student by student through
 * PreparaAluno and AnotaNota, posts each record, and saves with GravaNotas. On any exception it
 * closes the marks and distributed datasets and rethrows.
 */
#include "evaluation/marks_import.h"

#include "classroom/concept_table.h"
#include "classroom/sheet_csv.h"
#include "classroom/subject_registrations.h"
#include "common/numbers.h"
#include "evaluation/entry_rules.h"
#include "evaluation/entry_writer.h"
#include "evaluation/evaluation_sheet.h"
#include "evaluation/grid_layout.h"
#include "evaluation/mark_entry.h"
#include "evaluation/notas_avaliacao_rules.h"
#include "evaluation/subject_rows.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace cadernal {

namespace {

inline constexpr const char* kSemColunas =
    "Atenção, a planilha não tem a coluna \"CH\" e as colunas \"Pt. 1\" a \"Pt. 8\" das notas !!!...";
inline constexpr const char* kChamadaRepetida = "Atenção, Chamada repetida na planilha !!!...";
inline constexpr const char* kNadaPendente =
    "Nada da importação ficou pendente: tecle F2 para ver o que o servidor guarda e importe o arquivo de "
    "novo !!!...";
inline constexpr const char* kAlunoSaiu =
    "Atenção, Aluno(a) fora da turma nesta etapa: nota não lançada !!!...";

// A column the file lacks gives an empty cell, which the comparison treats as no change.
std::string Celula(const CsvRow& linha, std::optional<size_t> coluna) {
    return coluna ? CsvCell(linha, *coluna) : std::string();
}

// The text of a mark for the preview: points with the decimals they hold, or the letter.
std::string TextoDaNota(const Value& nota, bool pontos, bool virgula) {
    // A null mark shows as an empty cell, not as zero.
    if (nota.isNull())
        return {};
    return pontos ? NumeroParaCsv(nota.asCurrency(), virgula) : nota.asString();
}

// One row of the sheet as the file is compared with it.
struct LinhaDaFolha {
    std::string nome;
    std::array<Value, kAvaliacoes> notas;
};

// The map is keyed by the roll number as text; a later sheet row with the same CHAMADA replaces an
// earlier one. An inactive sheet gives an empty map, so every file row with a change is then
// refused as an unknown roll number.
std::map<std::string, LinhaDaFolha> LeFolha(DataSet& folha, bool pontos) {
    std::map<std::string, LinhaDaFolha> linhas;
    if (!folha.active())
        return linhas;
    for (folha.first(); !folha.eof(); folha.next()) {
        LinhaDaFolha l{folha.FieldByName("NOME").asString(), {}};
        for (int n = 1; n <= kAvaliacoes; ++n)
            l.notas[n - 1] = folha.FieldByName((pontos ? "PONTOS" : "PONTOC") + std::to_string(n)).value();
        linhas[folha.FieldByName("CHAMADA").asString()] = std::move(l);
    }
    // Puts the cursor back on the first row after the scan.
    folha.first();
    return linhas;
}

} // namespace

ImportacaoDasNotas PreviaDasNotas(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                  const CsvRows& linhas, bool virgula) {
    ImportacaoDasNotas imp;
    // Without the subject row poncon stays empty, and the file is refused like a frequency-only
    // subject.
    const std::string poncon =
        LocalizaMateria(dm, ctx) ? dm.Cds_MateriaProfessorA.FieldByName("PONCON").asString() : "";
    if (poncon != "P" && poncon != "C") {
        imp.previa.recusa = AvisoAvaliacao::SomenteFrequencia;
        return imp;
    }
    const bool pontos = poncon == "P";

    // The file's columns by the overview's titles.
    std::optional<size_t> colunaChamada, colunaNome;
    std::array<std::optional<size_t>, kAvaliacoes> colunaNota{};
    std::map<std::string, std::string> campoDoTitulo;
    // Headers must match the exported titles exactly, for example "Pt. 2" or "CH".
    for (const GridColumn& c : MontaGrid_Avaliacao(poncon))
        campoDoTitulo[c.title.toStdString()] = c.fieldName;
    const std::string prefixo = pontos ? "PONTOS" : "PONTOC";
    // The first row is taken as the header row. An empty file has no titles and ends in the
    // kSemColunas refusal.
    const CsvRow titulos = linhas.empty() ? CsvRow() : linhas.front();
    for (size_t i = 0; i < titulos.size(); ++i) {
        const auto c = campoDoTitulo.find(CsvCell(titulos, i));
        if (c == campoDoTitulo.end())
            continue;
        if (c->second == "CHAMADA")
            colunaChamada = i;
        else if (c->second == "NOME")
            colunaNome = i;
        else if (c->second.rfind(prefixo, 0) == 0)
            colunaNota[std::stoi(c->second.substr(prefixo.size())) - 1] = i;
    }
    const bool algumaNota =
        std::any_of(colunaNota.begin(), colunaNota.end(), [](auto c) { return c.has_value(); });
    // A roll-number column and at least one mark column are required; the name column is optional.
    if (!colunaChamada || !algumaNota) {
        imp.previa.recusa = kSemColunas;
        return imp;
    }

    // What the entry screen takes from the same reads.
    const DataSet& config = dm.Cds_Configuracao;
    const bool comConfig = config.active() && !config.isEmpty();
    // Without configuration, LANCASEMSOMAR counts as off and DIGITOAVALIACAO as 1.
    const bool lancaSemSomar = comConfig && config.FieldByName("LANCASEMSOMAR").asInteger() == 1;
    const int digitoAvaliacao = comConfig ? config.FieldByName("DIGITOAVALIACAO").asInteger() : 1;
    const std::optional<DateTime> dataCalendario = DataCalendario(config, bimestre);
    const TabelaDeConceitos conceitos = LeTabelaDeConceitos(dm.Cds_Conceitos);
    std::array<DefinicaoDaAvaliacao, kAvaliacoes> definicoes;
    std::array<std::string, kAvaliacoes> valores; // each evaluation's value as stored
    for (int n = 1; n <= kAvaliacoes; ++n) {
        definicoes[n - 1] = LeDefinicao(dm, ctx, bimestre, n, poncon, lancaSemSomar);
        if (definicoes[n - 1].definida)
            valores[n - 1] = ValorGuardado(dm, ctx, bimestre, n, poncon);
    }
    const FilaDaDigitacao fila = MontaFila(dm.Cds_EnturmacaoAluno, SemAMateria(dm));
    // Cells are compared with what the sheet holds now, not with a fresh server read.
    const std::map<std::string, LinhaDaFolha> folha = LeFolha(dm.Cds_DigitacaoNotaAvaliacao, pontos);

    std::set<std::string> vistas;
    // Starts at 1 to skip the header row.
    for (size_t i = 1; i < linhas.size(); ++i) {
        const CsvRow& linha = linhas[i];
        const std::string chamada = ChamadaDaPlanilha(linha, *colunaChamada);
        const auto naFolha = folha.find(chamada);
        // The sheet's name takes precedence over the file's, so a name edited in the file does not
        // change the preview.
        const std::string nome = naFolha != folha.end() ? naFolha->second.nome : Celula(linha, colunaNome);
        auto recusa = [&](const std::string& coluna, const std::string& antes, const std::string& depois,
                          const std::string& motivo) {
            imp.previa.linhas.push_back({chamada, nome, coluna, antes, depois, motivo});
        };
        std::vector<int> digitadas; // the evaluations whose cell differs from the sheet
        for (int n = 1; n <= kAvaliacoes; ++n) {
            const std::string texto = Celula(linha, colunaNota[n - 1]);
            const Value atual = naFolha != folha.end() ? naFolha->second.notas[n - 1] : Value();
            // Empty cells are skipped, and so are cells CelulaIgual finds equal to the sheet. A
            // row left with no changed cell adds nothing to the preview, even when its roll number
            // is unknown.
            if (!texto.empty() && !CelulaIgual(texto, atual, pontos))
                digitadas.push_back(n);
        }
        if (digitadas.empty())
            continue;
        if (naFolha == folha.end()) {
            recusa("", "", "", AvisoDigitacao::ChamadaInexistente);
            continue;
        }
        // A roll number seen again in a row that has changes is refused whole; its first row
        // stands.
        if (!vistas.insert(chamada).second) {
            recusa("", "", "", kChamadaRepetida);
            continue;
        }
        // Who may take a mark, as the entry decides it; nothing of the student stays pending.
        std::string motivoDoAluno;
        std::optional<AlunoDaFila> aluno;
        if (const std::optional<size_t> p = fila.posicao(chamada)) {
            aluno = fila.alunos[*p];
            const PreparacaoDoAluno preparo = PreparaAluno(dm, ctx, *aluno, bimestre, poncon, dataCalendario);
            // PreparaAluno may leave the record in edit or insert; cancelling keeps the preview
            // from leaving anything pending.
            dm.Cds_NotasAvaliacao.cancel();
            if (preparo.situacao == AlunoDaDigitacao::NaoMatriculado)
                motivoDoAluno = AvisoDigitacao::NaoMatriculado;
            else if (preparo.situacao == AlunoDaDigitacao::Fora)
                motivoDoAluno = preparo.lancado ? AvisoAvaliacao::JaLancado : kAlunoSaiu;
        } else {
            // The roll number is on the sheet but not in the entry's list.
            motivoDoAluno = kAlunoSaiu; // a vacant number, the place of a student who left
        }
        for (int n : digitadas) {
            const std::string coluna = "Pt. " + std::to_string(n);
            const std::string texto = Celula(linha, colunaNota[n - 1]);
            const std::string antes = TextoDaNota(naFolha->second.notas[n - 1], pontos, virgula);
            // A student-level reason refuses every changed cell of the row with that same reason.
            if (!motivoDoAluno.empty()) {
                recusa(coluna, antes, texto, motivoDoAluno);
                continue;
            }
            const DefinicaoDaAvaliacao& d = definicoes[n - 1];
            if (!d.definida) {
                recusa(coluna, antes, texto,
                       "Atenção, a " + std::to_string(n) +
                           "ª Avaliação não foi definida neste bimestre !!!...");
                continue;
            }
            const std::optional<Currency> maximo =
                pontos ? NumeroDigitado(valores[n - 1]) : std::optional<Currency>();
            const NotaChecada c = ChecaNota(texto, poncon, maximo, d.valor, digitoAvaliacao, conceitos);
            if (!c.aviso.empty()) {
                recusa(coluna, antes, texto, c.aviso);
                continue;
            }
            const Value& atual = naFolha->second.notas[n - 1];
            // Both sides are compared as text without the decimal comma. A typed "7,50" that
            // checks to 7.5 therefore matches a stored 7.5, and the cell is dropped with no
            // preview line.
            if (!atual.isNull() && TextoDaNota(c.nota, pontos, false) == TextoDaNota(atual, pontos, false))
                continue; // the same value once rounded as the entry rounds it
            imp.previa.linhas.push_back(
                {chamada, nome, coluna, antes, TextoDaNota(c.nota, pontos, virgula), ""});
            // aluno is set here, because an empty motivoDoAluno means fila.posicao found the
            // student. The marks stay in the file's order, so one student's marks are adjacent.
            imp.notas.push_back({*aluno, n, c.nota});
        }
    }
    return imp;
}

ServerAction::Delivery GravaImportacaoDasNotas(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                               const ImportacaoDasNotas& importacao) {
    const std::string poncon =
        LocalizaMateria(dm, ctx) ? dm.Cds_MateriaProfessorA.FieldByName("PONCON").asString() : "";
    const DataSet& config = dm.Cds_Configuracao;
    const std::optional<DateTime> dataCalendario = DataCalendario(config, bimestre);
    const std::optional<Currency> paraDistribuir =
        LePontosDaDigitacao(dm, ctx, bimestre, dm.Cds_MateriaProfessorA.FieldByName("FATORNOTA").asCurrency(),
                            poncon)
            .paraDistribuir;
    DataSet& notas = dm.Cds_NotasAvaliacao;
    try {
        // Only the inner loop advances i. Each outer pass prepares one student and takes all
        // consecutive marks with that roll number, then posts once.
        for (size_t i = 0; i < importacao.notas.size();) {
            const AlunoDaFila& aluno = importacao.notas[i].aluno;
            const PreparacaoDoAluno preparo = PreparaAluno(dm, ctx, aluno, bimestre, poncon, dataCalendario);
            // If a student can no longer be prepared, for example after an enrolment change or
            // launching since the preview, the whole import stops here before GravaNotas runs.
            if (preparo.situacao != AlunoDaDigitacao::Preparado)
                throw std::runtime_error("Atenção, a chamada " + aluno.chamada +
                                         " mudou desde a prévia: tecle F2 e importe de novo !!!...");
            for (; i < importacao.notas.size() && importacao.notas[i].aluno.chamada == aluno.chamada; ++i) {
                const NotaImportada& nota = importacao.notas[i];
                AnotaNota(dm, ctx, bimestre, nota.n, poncon, nota.nota,
                          ValorGuardado(dm, ctx, bimestre, nota.n, poncon), paraDistribuir);
            }
            notas.post();
        }
        const FilaDaDigitacao fila = MontaFila(dm.Cds_EnturmacaoAluno, SemAMateria(dm));
        const bool fecha = LocalizaDistribuicao(dm, ctx, bimestre) &&
                           TodosFechados(dm.Cds_EnturmacaoAluno, notas, fila, bimestre, dataCalendario);
        return GravaNotas(dm, ctx, bimestre, fecha, kNadaPendente);
    } catch (...) {
        // Not stored and not kept: none of the file may stay in the change logs, where the next
        // save would carry it along.
        notas.close();
        dm.Cds_AvaliacaoDistribuidaTurma.close();
        // Rethrows the same exception, so the caller still receives the teacher's message.
        throw;
    }
}

} // namespace cadernal
