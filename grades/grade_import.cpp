/*
 * Checks a CSV stub file against the grade sheet and stores the changes it accepts.
 * PreviaDoCanhoto first confirms the subject and that the header row matches the stub's columns by
 * position. For each data row it then finds the sheet row by call number, gathers per bimester the
 * grade and absence cells that differ, and runs each through the grade entry's checks: every
 * examined cell becomes a preview line, with a reason when refused, and the accepted values of a
 * student and bimester go into `notas`. GravaImportacaoDoCanhoto opens each listed student's
 * records, posts the values and sends them all in one action; on failure it closes the grade and
 * absence datasets before rethrowing.
 */
#include "grades/grade_import.h"

#include "classroom/concept_table.h"
#include "classroom/sheet_csv.h"
#include "common/numbers.h"
#include "grades/grade_entry_rules.h"
#include "grades/grade_entry_writer.h"
#include "grades/grade_sheet_builder.h"
#include "grades/grid_layout.h"
#include "grades/stub_summary.h"
#include "grades/student_records.h"

#include <map>
#include <optional>
#include <set>

namespace cadernal {

namespace {

// Given both when the subject row cannot be located and when the header differs from the stub's
// columns, so either case points the teacher to export and re-import.
inline constexpr const char* kOutrasColunas =
    "Atenção, as colunas da planilha não são as do canhoto desta matéria: exporte o canhoto (Ctrl+S), "
    "mude as notas e importe o mesmo arquivo !!!...";
inline constexpr const char* kSemNota =
    "Atenção, esta matéria não tem notas: lance as faltas na Digitação de Notas !!!...";
inline constexpr const char* kAlunoSaiu = "Atenção, Aluno(a) fora da turma: sem nota neste canhoto !!!...";
inline constexpr const char* kSemMaximo = "Atenção, os Pontos do bimestre não foram definidos !!!...";
inline constexpr const char* kSemConceito = "Atenção, o Conceito do bimestre não foi definido !!!...";
inline constexpr const char* kChamadaRepetida = "Atenção, Chamada repetida na planilha !!!...";
inline constexpr const char* kCanhotoSoComServidor =
    "As notas do canhoto só são gravadas com o servidor: nada da importação ficou pendente. Tecle F2 "
    "para ver o que ele guarda e importe o arquivo de novo !!!...";

} // namespace

ImportacaoDoCanhoto PreviaDoCanhoto(TDM& dm, const ClassContext& ctx, const CsvRows& linhas, bool virgula) {
    ImportacaoDoCanhoto imp;
    // Without the subject row no comparison is possible, so the file is refused whole and the
    // preview has no row lines.
    if (!LocalizaMateriaDoCanhoto(dm, ctx)) {
        imp.previa.recusa = kOutrasColunas;
        return imp;
    }
    const DataSet& m = dm.Cds_MateriaProfessor;
    const std::string poncon = m.FieldByName("PONCON").asString();
    const int quantBim = m.FieldByName("QUANTBIM").asInteger();
    const bool digitaFalta = m.FieldByName("DIGFALTAGRA").asInteger() == 1;
    // A subject whose PONCON is neither "P" nor "C" has no bimester grade columns, so there is
    // nothing to import.
    if (poncon != "P" && poncon != "C") {
        imp.previa.recusa = kSemNota;
        return imp;
    }
    const bool emPontos = poncon == "P";
    const std::string campoDaNota = emPontos ? "PONTOS" : "PONTOC";
    // When MontaGrid returns nothing, `colunas` is empty, `mesmas` starts false, and the file is
    // refused as having other columns.
    const std::optional<std::vector<GridColumn>> grade =
        MontaGrid(quantBim, m.FieldByName("FECHAMENTO_BIMESTRAL").asInteger() == 1,
                  m.FieldByName("FECHAMENTO_SEMESTRAL").asInteger() == 1, poncon);
    const std::vector<GridColumn> colunas = grade ? ColunasDaPlanilha(*grade) : std::vector<GridColumn>();
    // Several columns share a title ("Ft."): the file's columns are the stub's, in its order.
    bool mesmas = !linhas.empty() && !colunas.empty() && linhas.front().size() >= colunas.size();
    // Titles are compared position by position; extra cells past the stub's last column are
    // allowed and ignored.
    for (size_t i = 0; mesmas && i < colunas.size(); ++i)
        mesmas = CsvCell(linhas.front(), i) == colunas[i].title.toStdString();
    if (!mesmas) {
        imp.previa.recusa = kOutrasColunas;
        return imp;
    }

    // What the grade entry takes of each bimester and of a typed grade.
    const DataSet& config = dm.Cds_Configuracao;
    // Without a configuration row, typed points are rounded with a DIGITOAVALIACAO of 1.
    const int digitoAvaliacao =
        config.active() && !config.isEmpty() ? config.FieldByName("DIGITOAVALIACAO").asInteger() : 1;
    const TabelaDeConceitos conceitos = LeTabelaDeConceitos(dm.Cds_Conceitos);
    std::map<std::string, BimestreDaDigitacao> bimestres;
    // Keys are the text "1".."quantBim", the same form as the last character of a field name such
    // as "PONTOS2", so `campo.substr(6)` finds its bimester.
    for (int n = 1; n <= quantBim; ++n)
        bimestres[std::to_string(n)] = LeBimestreDaDigitacao(dm, ctx, std::to_string(n), digitaFalta);

    DataSet& folha = dm.Cds_DigitacaoNota;
    std::set<std::string> vistas;
    // Index 0 is the header row checked above.
    for (size_t i = 1; i < linhas.size(); ++i) {
        const CsvRow& linha = linhas[i];
        auto celula = [&](size_t c) { return CsvCell(linha, c); };
        const std::string chamada = ChamadaDaPlanilha(linha, 0);
        // An empty call number is never looked up, so such a row is reported as not found when it
        // carries a change.
        const bool naFolha = folha.active() && !chamada.empty() && folha.locate("CHAMADA", {Value(chamada)});
        // The file's second cell names the row in the preview when the sheet has no such call
        // number.
        const std::string nome = naFolha ? folha.FieldByName("NOME").asString() : celula(1);
        // The cells that differ from the sheet, by bimester: grade and absences.
        std::map<std::string, std::pair<std::optional<size_t>, std::optional<size_t>>> mudadas;
        for (size_t c = 0; c < colunas.size(); ++c) {
            const std::string& campo = colunas[c].fieldName;
            // Only seven-character names pass: "PONTOS1" is a bimester grade, while "PONTOS1R" and
            // "FALTASS1" are eight characters long. "PONTOST" and "FALTAST" also have seven, but
            // their code "T" is not a bimester key, so the next check drops them, along with
            // bimesters beyond QUANTBIM.
            const bool nota = campo.size() == 7 && campo.rfind(campoDaNota, 0) == 0;
            const bool faltas = digitaFalta && campo.size() == 7 && campo.rfind("FALTAS", 0) == 0;
            if ((!nota && !faltas) || bimestres.count(campo.substr(6)) == 0)
                continue;
            const std::string texto = celula(c);
            if (texto.empty())
                continue;
            // A cell equal to the sheet's value is no change: it gets no preview line and nothing
            // is stored.
            if (naFolha && CelulaIgual(texto, folha.FieldByName(campo).value(), !nota || emPontos))
                continue;
            // Keyed by bimester code, with `first` holding the grade column and `second` the
            // absence column; the ordered map yields the bimesters "1".."4" in order.
            auto& par = mudadas[campo.substr(6)];
            (nota ? par.first : par.second) = c;
        }
        // Unchanged rows are skipped before the lookup checks, so an unknown or repeated call
        // number is reported only when its row changes something.
        if (mudadas.empty())
            continue;
        auto anota = [&](const std::string& coluna, const std::string& antes, const std::string& depois,
                         const std::string& motivo) {
            imp.previa.linhas.push_back({chamada, nome, coluna, antes, depois, motivo});
        };
        // An unknown call number gets one preview line for the whole row, with no column.
        if (!naFolha) {
            anota("", "", "", ChamadaNaoEncontrada(chamada));
            continue;
        }
        // Only found rows that have changes are recorded, so the first such row keeps its values
        // and every later row with the same call number is refused whole.
        if (!vistas.insert(chamada).second) {
            anota("", "", "", kChamadaRepetida);
            continue;
        }
        const bool saiu =
            ForaDaDigitacao(folha.FieldByName("ID_ALUNO").value(), folha.FieldByName("MOVIMENTO").asString());
        for (const auto& [codigo, par] : mudadas) {
            const BimestreDaDigitacao& bim = bimestres.at(codigo);
            NotaDoCanhotoImportada nota{
                folha.FieldByName("ID_ALUNO").asInteger(), chamada, codigo, {}, {}, {}};
            // The grade cell comes before the absence cell, so within a bimester the preview lists
            // the grade first.
            for (const std::optional<size_t>& c : {par.first, par.second}) {
                if (!c)
                    continue;
                const Field& f = folha.FieldByName(colunas[*c].fieldName);
                // Every bimester's absences share the title "Ft.": named with their bimester.
                const std::string coluna =
                    c == par.first ? colunas[*c].title.toStdString() : "Ft. " + codigo + "º B.";
                const std::string antes = TextoParaCsv(f, virgula);
                const std::string texto = celula(*c);
                // A student who left takes precedence over a locked bimester. Either reason skips
                // the value checks, so `depois` stays as typed.
                std::string motivo = saiu ? kAlunoSaiu : bim.travado ? AvisoNotas::NotaFechada : "";
                std::string depois = texto;
                if (motivo.empty() && c == par.first && emPontos) {
                    // Points are refused outright when the bimester has no maximum defined.
                    const PontosChecados p = bim.maximo ? ChecaPontos(texto, *bim.maximo, digitoAvaliacao)
                                                        : PontosChecados{std::nullopt, kSemMaximo};
                    motivo = p.aviso;
                    if (p.pontos) {
                        // `continue` skips both the preview line and the stored value, so a grade
                        // that rounds to what is stored does not appear as a change.
                        if (!f.isNull() && *p.pontos == f.asCurrency())
                            continue; // the same grade once rounded as the entry rounds it
                        nota.pontos = p.pontos;
                        depois = NumeroParaCsv(*p.pontos, virgula);
                    }
                } else if (motivo.empty() && c == par.first) {
                    // The entry's chooser lists the school's letters; the bimester needs its concept.
                    const std::string letra = LetraDigitada(conceitos, texto);
                    // A missing bimester concept is reported before an unknown letter, so an
                    // unknown letter is refused only when the concept exists.
                    motivo = bim.conceito.empty() ? kSemConceito : letra.empty() ? kConceitoInvalido : "";
                    if (motivo.empty()) {
                        if (letra == f.asString())
                            continue; // the same letter, typed in another case or with blanks
                        nota.conceito = letra;
                        depois = letra;
                    }
                } else if (motivo.empty()) {
                    // Checked against the lessons given in this bimester, as read by
                    // LeBimestreDaDigitacao.
                    const FaltasChecadas ft = ChecaFaltas(texto, bim.aulasDadas);
                    motivo = ft.aviso;
                    if (motivo.empty()) {
                        nota.faltas = ft.faltas;
                        depois = std::to_string(ft.faltas);
                    }
                }
                // Each examined cell that was not skipped gets a preview line; refused ones keep
                // the typed text and carry their reason.
                anota(coluna, antes, depois, motivo);
            }
            // A student and bimester is stored only when at least one of its cells was accepted;
            // its refused cells are simply left out.
            if (nota.pontos || nota.conceito || nota.faltas)
                imp.notas.push_back(nota);
        }
    }
    return imp;
}

void GravaImportacaoDoCanhoto(TDM& dm, const ClassContext& ctx, const ImportacaoDoCanhoto& importacao) {
    const DataSet& m = dm.Cds_MateriaProfessor;
    // The result is not checked: the call only positions Cds_MateriaProfessor on the subject, as
    // the preview found it.
    LocalizaMateriaDoCanhoto(dm, ctx);
    const std::string poncon = m.FieldByName("PONCON").asString();
    const bool digitaFalta = m.FieldByName("DIGFALTAGRA").asInteger() == 1;
    DataSet& notas = dm.Cds_Notas;
    try {
        for (const NotaDoCanhotoImportada& n : importacao.notas) {
            // Puts the student's bimester records into edit or insert, so the fields below can be
            // set before the post.
            AbreRegistrosDoAluno(dm, ctx, n.codigo, n.aluno, n.chamada, poncon, digitaFalta);
            if (n.pontos)
                notas.FieldByName("PONTOS").setAsCurrency(*n.pontos);
            if (n.conceito)
                notas.FieldByName("PONTOC").setAsString(*n.conceito);
            if (n.faltas)
                notas.FieldByName("FALTAS").setAsInteger(*n.faltas);
            // The post only keeps the values in Cds_Notas's change log; they reach the server
            // together with the others in the single send below.
            notas.post();
            // Absences counted from attendance are not typed here: their record stays as stored.
            if (dm.Cds_NotaFaltas.state() != DataSetState::Browse)
                dm.Cds_NotaFaltas.cancel();
        }
        // With `entrega` false, GravaNotaDoAluno never reads the code it is given, so "1" serves
        // for an empty list. The message replaces the entry's resend hint, because nothing stays
        // pending.
        GravaNotaDoAluno(dm, ctx, importacao.notas.empty() ? "1" : importacao.notas.front().codigo, false,
                         kCanhotoSoComServidor);
    } catch (...) {
        // Grades wait for no later send: none of the file may stay in the change logs, where the
        // next save of the stub would carry it along.
        notas.close();
        // Closing drops the posted but unsent absence changes together with the grades.
        dm.Cds_NotaFaltas.close();
        throw;
    }
}

} // namespace cadernal
