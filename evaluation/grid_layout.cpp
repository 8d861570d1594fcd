/*
 * Builds the overview grid's columns in a fixed order: three fixed columns, then two columns for
 * each of the kAvaliacoes evaluations, then four closing columns. The note type only chooses
 * between the points and concept field names.
 */
#include "evaluation/grid_layout.h"

#include "evaluation/evaluation_sheet.h"

namespace cadernal {

std::vector<GridColumn> MontaGrid_Avaliacao(const std::string& TipodeNota) {
    const bool pontos = TipodeNota == "P";
    std::vector<GridColumn> colunas;
    auto coluna = [&](const std::string& titulo, const std::string& campo, int largura) {
        GridColumn c;
        c.title = QString::fromStdString(titulo);
        c.fieldName = campo;
        c.width = largura;
        c.titleAlignment = Qt::AlignCenter;
        colunas.push_back(c);
    };
    coluna("CH", "CHAMADA", 16);
    coluna("Nome do(a) Aluno(a)", "NOME", 240);
    coluna("Situação", "SITUACAO", 95);
    for (int n = 1; n <= kAvaliacoes; ++n) {
        const std::string av = std::to_string(n);
        // For type "P" and n = 3 this adds "Av. 3" on AVALIACAO3 and "Pt. 3" on PONTOS3; any other
        // type binds AVALIACAOC3 and PONTOC3. The import matches file headers against these same
        // titles.
        coluna("Av. " + av, (pontos ? "AVALIACAO" : "AVALIACAOC") + av, 28);
        coluna("Pt. " + av, (pontos ? "PONTOS" : "PONTOC") + av, 30);
    }
    coluna("Total", pontos ? "NOTATOTAL" : "NOTATOTALC", 32);
    coluna("F.T.", "FALTAST", 29);
    coluna("FH", "FECHADO", 28);
    coluna("LC", "LANCADO", 28);
    return colunas;
}

} // namespace cadernal
