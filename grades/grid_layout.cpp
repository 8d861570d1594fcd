/*
 * Builds the stub grid's column list. MontaGrid picks a width table from the number of terms and
 * whether the subject closes by bimesters. A Grade then adds the four leading columns in its
 * constructor, each period through periodo, and the closing columns through fecha, which returns
 * the list. Grade keeps a reference to its width table, and every table is a function-local
 * static, so the reference outlives the call.
 */
#include "grades/grid_layout.h"

#include <array>

namespace cadernal {

namespace {

// The widths of one layout: the four leading columns, a period's grade, absences and recovery
// (the first bimester's apart), and the closing columns with the result's title.
struct Larguras {
    std::array<int, 4> inicio;
    std::array<int, 3> primeiro;
    std::array<int, 3> periodo;
    std::array<int, 5> fechamento;
    const char* resultado;
};

class Grade {
public:
    // The leading columns are added in the constructor so they always come first, before any
    // period.
    Grade(bool pontos, const Larguras& l) : pontos_(pontos), l_(l) {
        coluna("Nº", "CHAMADA", l.inicio[0]);
        coluna("Codigo", "ID_ALUNO", l.inicio[1]);
        coluna("Descrição", "NOME", l.inicio[2]);
        coluna("Situação", "SITUACAO", l.inicio[3]);
    }

    // Grade, "Ft." and, with a recovery, "Rec." of a period ("1".."4", "S1", "S2").
    void periodo(const std::string& titulo, const std::string& n, bool recuperacao, bool primeiro = false) {
        // Only the four-term layout without semesters passes primeiro, so the first bimester gets
        // narrower widths.
        const std::array<int, 3>& w = primeiro ? l_.primeiro : l_.periodo;
        // Field names are built by concatenation. For example, points with n "S1" and a recovery
        // give "PONTOSS1", "FALTASS1" and "PONTOSS1R"; concepts with n "2" give "PONTOC2".
        coluna(titulo, (pontos_ ? "PONTOS" : "PONTOC") + n, w[0]);
        coluna("Ft.", "FALTAS" + n, w[1]);
        if (recuperacao)
            coluna("Rec.", (pontos_ ? "PONTOS" : "PONTOC") + n + "R", w[2]);
    }

    // Must be the last call, since it appends the closing columns after the periods and returns
    // the accumulated list.
    std::vector<GridColumn> fecha() {
        coluna("Total", pontos_ ? "PONTOST" : "PONTOCT", l_.fechamento[0]);
        coluna("T.F.", "FALTAST", l_.fechamento[1]);
        coluna("1ºOp.", pontos_ ? "PONTOST1" : "PONTOCT1", l_.fechamento[2]);
        coluna("2ºOp.", pontos_ ? "PONTOST2" : "PONTOCT2", l_.fechamento[3]);
        coluna(l_.resultado, "RESULTADO", l_.fechamento[4]);
        return colunas_;
    }

private:
    void coluna(const std::string& titulo, const std::string& campo, int largura) {
        GridColumn c;
        c.title = QString::fromStdString(titulo);
        c.fieldName = campo;
        c.width = largura;
        c.titleAlignment = Qt::AlignCenter;
        colunas_.push_back(c);
    }

    bool pontos_;
    const Larguras& l_;
    std::vector<GridColumn> colunas_;
};

std::string B(int n) {
    return std::to_string(n);
}

} // namespace

std::optional<std::vector<GridColumn>> MontaGrid(int QuantidadeBimestre, bool fechamentoBimestral,
                                                 bool fechamentoSemestral, const std::string& TipodeNota) {
    // Any grade type other than "P", the empty one included, selects the concept fields.
    const bool pontos = TipodeNota == "P";
    // Closing by bimesters adds a "Rec." column to every bimester and selects the narrower table,
    // index 1.
    const bool rec = fechamentoBimestral;
    if (QuantidadeBimestre >= 1 && QuantidadeBimestre <= 3) {
        static const Larguras um[2] = {
            {{19, 54, 380, 125}, {35, 20, 35}, {35, 20, 35}, {35, 20, 35, 35, 180}, "Resultado"},
            {{19, 54, 380, 125}, {35, 20, 35}, {35, 20, 35}, {35, 20, 35, 35, 145}, "Resultado"}};
        static const Larguras dois[2] = {
            {{19, 50, 315, 120}, {35, 20, 35}, {35, 20, 35}, {35, 20, 35, 35, 200}, "Resultado"},
            {{19, 50, 315, 120}, {35, 20, 35}, {35, 20, 35}, {35, 20, 35, 35, 127}, "Resultado"}};
        static const Larguras tres[2] = {
            {{19, 50, 323, 150}, {35, 20, 35}, {35, 20, 35}, {35, 20, 35, 35, 102}, "Resultado"},
            {{19, 50, 225, 150}, {35, 20, 35}, {35, 20, 35}, {35, 20, 35, 35, 95}, "Resultado"}};
        const Larguras* todas[3] = {um, dois, tres};
        // For example, 2 terms with rec true select dois[1], whose result column is 127 wide.
        Grade g(pontos, todas[QuantidadeBimestre - 1][rec ? 1 : 0]);
        for (int n = 1; n <= QuantidadeBimestre; ++n)
            g.periodo(B(n) + "º B.", B(n), rec);
        return g.fecha();
    }
    // Zero, negative, or above four terms give no columns.
    if (QuantidadeBimestre != 4)
        return std::nullopt;
    if (fechamentoSemestral) {
        // Semesters, with the bimesters' recoveries too when the subject also closes by bimesters.
        static const Larguras semestral{
            {18, 45, 220, 150}, {28, 16, 28}, {28, 16, 28}, {28, 18, 29, 29, 72}, "Res."};
        static const Larguras ambos{
            {18, 45, 150, 110}, {28, 16, 28}, {28, 16, 28}, {28, 18, 29, 29, 60}, "Res."};
        Grade g(pontos, rec ? ambos : semestral);
        g.periodo("1º B.", "1", rec);
        g.periodo("2º B.", "2", rec);
        // Semesters always carry a recovery column. With rec false this layout has 4 + 8 + 6 + 5 =
        // 23 columns, and with rec true it has 27.
        g.periodo("1º S.", "S1", true);
        g.periodo("3º B.", "3", rec);
        g.periodo("4º B.", "4", rec);
        g.periodo("2º S.", "S2", true);
        return g.fecha();
    }
    static const Larguras bimestral{
        {18, 45, 200, 150}, {28, 16, 32}, {32, 18, 32}, {32, 20, 32, 32, 80}, "Resultado"};
    static const Larguras simples{
        {18, 45, 300, 150}, {28, 16, 32}, {32, 18, 32}, {32, 20, 32, 32, 110}, "Resultado"};
    Grade g(pontos, rec ? bimestral : simples);
    for (int n = 1; n <= 4; ++n)
        g.periodo(B(n) + "º B.", B(n), rec, n == 1);
    return g.fecha();
}

} // namespace cadernal
