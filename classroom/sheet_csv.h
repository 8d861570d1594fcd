#pragma once

#include "common/currency.h"
#include "dataset/data_set.h"
#include "exchange/csv.h"
#include "ui/data/grid_column.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QSettings;
class QWidget;

namespace cadernal {

// The setting of the decimal separator of the CSV files the program writes (a comma unless it
// is false). Reading takes either.
inline constexpr const char* kVirgulaDecimalSetting = "Planilha/VirgulaDecimal";
bool VirgulaDecimal(const QSettings& settings);

// Where a screen's CSV files go and come from: the usual file boxes, which tests replace with
// a path. An empty answer is the teacher's cancel.
struct ArquivosCsv {
    std::function<QString(QWidget* parent, const QString& sugestao)> salvarComo;
    std::function<QString(QWidget* parent)> abrir;

    static ArquivosCsv Padrao();
};

// A number as the file carries it: the decimals it holds, one at least ("3,25", "4,0").
std::string NumeroParaCsv(Currency numero, bool virgula);

// A sheet's cell as the file carries it: a number with the decimals it holds (one at least,
// "3,25", "4,0"), with the setting's separator; a field with words of its own ("SIM", "F") its
// shown text; anything else its text. Never a rounded display.
std::string TextoParaCsv(const Field& campo, bool virgula);

// The columns of a grid as its CSV file carries them: the call number (CHAMADA) and the name
// (NOME) first, the others in the grid's order.
std::vector<GridColumn> ColunasDaPlanilha(const std::vector<GridColumn>& daGrade);

// The sheet under a grid: a header of the columns' titles, then one row per sheet row from the
// first, each column's cell by TextoParaCsv; the call number (CHAMADA) and the name (NOME) come
// first, the other columns in the grid's order. Leaves the sheet on its first row.
CsvRows PlanilhaDaFolha(DataSet& folha, const std::vector<GridColumn>& colunas, bool virgula);

// A call number as a file holds it, as the entry screens read a typed one: blanks dropped, one
// digit written with two ("7" is "07").
std::string ChamadaDaPlanilha(const CsvRow& linha, size_t coluna);

// Whether a file's cell holds the value a sheet holds: a number (`numero`) equal once read, with
// either decimal separator; a letter whatever its case. Nothing equals an empty value.
bool CelulaIgual(const std::string& texto, const Value& atual, bool numero);

// Writes the rows as the file `caminho` (replaced when it exists); answers the teacher's
// message when it could not be written, empty when it was.
QString GravaArquivoCsv(const QString& caminho, const CsvRows& linhas);

// Reads the file `caminho`; `error` says why not (missing, unreadable, broken quotes).
CsvRead LeArquivoCsv(const QString& caminho);

} // namespace cadernal
