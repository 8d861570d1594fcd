/*
 * Converts a class sheet to and from CSV. PlanilhaDaFolha orders the grid's columns with
 * ColunasDaPlanilha and writes each cell through TextoParaCsv, which keeps a number's stored
 * decimals and uses the separator that VirgulaDecimal reads from the settings. On the way back,
 * ChamadaDaPlanilha and CelulaIgual let a file's cells be compared with the sheet's values.
 * GravaArquivoCsv and LeArquivoCsv do the disk work and answer a message rather than throwing.
 */
#include "classroom/sheet_csv.h"

#include "common/numbers.h"
#include "common/text_utils.h"

#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QSettings>

#include <cctype>
#include <optional>

namespace cadernal {

namespace {

// A class's sheet is a few kilobytes; a larger file is not one of them.
constexpr qint64 kMaximoDoArquivo = 2 * 1024 * 1024;

// "3.2500" as "3.25", "4.0000" as "4.0": the decimals the value holds, one at least.
std::string SemZerosAMais(std::string texto) {
    const size_t ponto = texto.find('.');
    if (ponto == std::string::npos)
        return texto;
    // ponto + 2 is the length up to the first decimal, so one digit after the point always stays:
    // "12.5000" has ponto 2 and stops at length 4, "12.5".
    while (texto.size() > ponto + 2 && texto.back() == '0')
        texto.pop_back();
    return texto;
}

} // namespace

bool VirgulaDecimal(const QSettings& settings) {
    // A missing setting reads as true, so a program with no saved choice writes commas.
    return settings.value(kVirgulaDecimalSetting, true).toBool();
}

ArquivosCsv ArquivosCsv::Padrao() {
    return {[](QWidget* parent, const QString& sugestao) {
                return QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar a planilha (CSV)"),
                                                    sugestao, QStringLiteral("Planilha CSV (*.csv)"));
            },
            [](QWidget* parent) {
                return QFileDialog::getOpenFileName(parent, QStringLiteral("Importar a planilha (CSV)"), {},
                                                    QStringLiteral("Planilha CSV (*.csv);;Todos (*)"));
            }};
}

std::string NumeroParaCsv(Currency numero, bool virgula) {
    // text(4) gives four decimals, which SemZerosAMais trims before CsvDecimal applies the
    // separator choice.
    return CsvDecimal(SemZerosAMais(numero.text(4)), virgula);
}

std::string TextoParaCsv(const Field& campo, bool virgula) {
    // A field with its own text handler, or a null one, keeps its shown text; the number
    // formatting is used only for raw Currency and Float values.
    if (campo.onGetText || campo.isNull())
        return campo.text();
    switch (campo.dataType()) {
    case ValueType::Currency:
        return NumeroParaCsv(campo.asCurrency(), virgula);
    case ValueType::Float:
        // A Float goes through Currency::fromDouble so that it is written the same way as a
        // Currency field.
        return NumeroParaCsv(Currency::fromDouble(campo.asFloat()), virgula);
    default:
        return campo.text();
    }
}

std::vector<GridColumn> ColunasDaPlanilha(const std::vector<GridColumn>& daGrade) {
    // The call number and the name first, as a spreadsheet user looks a student up.
    std::vector<GridColumn> colunas;
    // The outer loop over the two names fixes their order wherever they sit in the grid; a name
    // present twice in the grid is copied twice, and a missing one is simply absent.
    for (const char* primeiro : {"CHAMADA", "NOME"})
        for (const GridColumn& c : daGrade)
            if (c.fieldName == primeiro)
                colunas.push_back(c);
    for (const GridColumn& c : daGrade)
        if (c.fieldName != "CHAMADA" && c.fieldName != "NOME")
            colunas.push_back(c);
    return colunas;
}

CsvRows PlanilhaDaFolha(DataSet& folha, const std::vector<GridColumn>& daGrade, bool virgula) {
    const std::vector<GridColumn> colunas = ColunasDaPlanilha(daGrade);
    CsvRows linhas;
    CsvRow titulos;
    for (const GridColumn& c : colunas)
        titulos.push_back(c.title.toStdString());
    linhas.push_back(std::move(titulos));
    // An inactive sheet still yields the header row, so the file always carries titles.
    if (!folha.active())
        return linhas;
    for (folha.first(); !folha.eof(); folha.next()) {
        CsvRow linha;
        for (const GridColumn& c : colunas)
            linha.push_back(TextoParaCsv(folha.FieldByName(c.fieldName), virgula));
        linhas.push_back(std::move(linha));
    }
    // Rewinds after the loop so the grid is left on the first row instead of past the end.
    folha.first();
    return linhas;
}

std::string ChamadaDaPlanilha(const CsvRow& linha, size_t coluna) {
    const std::string chamada = CsvCell(linha, coluna);
    // Only a one-character cell is padded: "7" becomes "07", while "" or "123" pass unchanged.
    return chamada.size() == 1 ? ZeroEsquerda(chamada, 2) : chamada;
}

bool CelulaIgual(const std::string& texto, const Value& atual, bool numero) {
    // A null sheet value never equals anything, not even an empty cell.
    if (atual.isNull())
        return false;
    if (!numero) {
        // The cell is upper-cased byte by byte with std::toupper and then compared with the sheet
        // value as stored, which is not upper-cased here.
        std::string letra = texto;
        for (char& c : letra)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return letra == atual.asString();
    }
    const std::optional<Currency> lido = NumeroDigitado(texto);
    // A cell that NumeroDigitado cannot read counts as different.
    return lido && *lido == atual.asCurrency();
}

QString GravaArquivoCsv(const QString& caminho, const CsvRows& linhas) {
    // Written aside and renamed over the old file: a failure never leaves half a file.
    QSaveFile arquivo(caminho);
    const std::string bytes = WriteCsv(linhas);
    // Open, a short write and a failed commit all lead to the same message; errorString reports
    // whichever step failed.
    if (!arquivo.open(QIODevice::WriteOnly) ||
        arquivo.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !arquivo.commit())
        return QStringLiteral("Atenção, não foi possível gravar o arquivo \"%1\": %2 !!!...")
            .arg(caminho, arquivo.errorString());
    return {};
}

CsvRead LeArquivoCsv(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {{},
                QStringLiteral("Atenção, não foi possível abrir o arquivo \"%1\": %2 !!!...")
                    .arg(caminho, arquivo.errorString())
                    .toStdString()};
    // The size is checked after open, and the read below takes at most kMaximoDoArquivo + 1 bytes,
    // so a file that grew after the check is not read whole.
    if (arquivo.size() > kMaximoDoArquivo)
        return {{},
                QStringLiteral("Atenção, o arquivo \"%1\" é grande demais para uma planilha da turma !!!...")
                    .arg(caminho)
                    .toStdString()};
    const QByteArray bytes = arquivo.read(kMaximoDoArquivo + 1);
    return ReadCsv(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

} // namespace cadernal
