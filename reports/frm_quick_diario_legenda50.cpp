/*
 * Builds the legend (content) diary. The constructor declares an in-memory dataset of position,
 * lesson date, subject and occurrence, lays out title, group-header, detail and summary bands, and
 * binds the report to that dataset. Before printing, antesDeImprimir rebuilds the dataset from
 * every Cds_Conteudo row ordered by date, fills the subject and period captions from the
 * positioned Cds_MateriaProfessorP row, and stamps the emission time. Each lesson then prints as a
 * group header with its date over a detail band whose memo holds the subject text. The summary
 * carries the closing and signature lines.
 */
#include "reports/frm_quick_diario_legenda50.h"

#include "report/data_label.h"
#include "report/label.h"
#include "report/memo.h"
#include "report/report_preview.h"
#include "report/shape.h"

#include <algorithm>

namespace cadernal {

using report::Band;
using report::BandKind;
using report::Label;
using report::Shape;
using report::ShapeKind;
using report::TextStyle;

namespace {

// Every frame and full-width rule below spans 0 to kLargura.
constexpr double kLargura = 180; // between the margins (20 mm on the left)

// One content row as read, held apart so the rows can be sorted before the dataset is rebuilt.
struct Entrada {
    DateTime data;
    std::string assunto;
    std::string ocorrencia;
};

} // namespace

TFrmQuickDiarioLegenda50::TFrmQuickDiarioLegenda50(TDM& dm) : dm_(dm) {
    // Only the fields are declared here; the dataset itself is created in antesDeImprimir before
    // rows are appended.
    assunto_.addField({.name = "Posicao", .type = ValueType::Integer});
    assunto_.addField({.name = "DataAula", .type = ValueType::Date});
    assunto_.addField({.name = "Assunto", .type = ValueType::Memo});
    assunto_.addField({.name = "Ocorrencia", .type = ValueType::Blob});
    report_.setTitle(QStringLiteral("Brivane"));
    report_.pageSetup().margins = QMarginsF(20, 10, 10, 10);
    criaBandas();
    report_.beforePrint = [this](report::Report&) { antesDeImprimir(); };
    // The report walks assunto_ for its rows, so assunto_ must be filled before printing starts,
    // which the beforePrint hook above does.
    report_.setDataSet(assunto_);
}

void TFrmQuickDiarioLegenda50::criaBandas() {
    const TextStyle normal{.points = 8};
    const TextStyle negrito{.points = 8, .bold = true};

    Band& titulo = report_.addBand(BandKind::Title, QStringLiteral("QRBandTitulo"), 34);
    titulo.add<Label>(QStringLiteral("QrConferencia"), QRectF(90, 0, 90, 6),
                      QStringLiteral("DIÁRIO PARA CONFERÊNCIA"), TextStyle{.points = 10, .bold = true},
                      Qt::AlignRight | Qt::AlignVCenter);
    titulo.add<Label>(QStringLiteral("QrAulasPrevistas"), QRectF(0, 8, 55, 5),
                      QStringLiteral("Aulas Previstas: "), negrito);
    titulo.add<Label>(QStringLiteral("QrAulasDadas"), QRectF(60, 8, 55, 5), QStringLiteral("Aulas Dadas: "),
                      negrito);
    titulo.add<Label>(QStringLiteral("QrRotuloBimestre"), QRectF(120, 8, 18, 5), QStringLiteral("Bimestre:"),
                      negrito);
    titulo.add<Label>(QStringLiteral("QrBimestre"), QRectF(138, 8, 20, 5), QString(), normal);
    titulo.add<Label>(QStringLiteral("QrRotuloMateria"), QRectF(0, 15, 32, 5),
                      QStringLiteral("Matéria Lecionada"), negrito);
    titulo.add<Label>(QStringLiteral("QrMateria"), QRectF(33, 15, 147, 5), QString(), normal);
    titulo.add<Shape>(QStringLiteral("QrMolduraTitulos"), QRectF(0, 26, kLargura, 7), ShapeKind::Rectangle);
    titulo.add<Shape>(QStringLiteral("QrSepTitulos"), QRectF(24, 26, 0, 7), ShapeKind::VerticalLine);
    titulo.add<Label>(QStringLiteral("QrRotuloDias"), QRectF(0, 26, 24, 7), QStringLiteral("DIAS"), negrito,
                      Qt::AlignCenter);
    titulo.add<Label>(QStringLiteral("QrRotuloAssunto"), QRectF(26, 26, 150, 7),
                      QStringLiteral("ASSUNTO E OCORRÊNCIA"), negrito);

    Band& grupo = report_.addBand(BandKind::GroupHeader, QStringLiteral("QRGroup1"), 6);
    // Each row has its own Posicao, so every lesson opens a group with its date, even two lessons
    // on the same day.
    grupo.groupKey = [this] { return QString::fromStdString(assunto_.FieldByName("Posicao").asString()); };
    grupo.add<Shape>(QStringLiteral("QrLinhaData"), QRectF(0, 0.5, kLargura, 0), ShapeKind::HorizontalLine,
                     0.1);
    grupo.add<report::DataLabel>(QStringLiteral("QrDataAula"), QRectF(0, 1, 24, 5), assunto_, "DataAula",
                                 negrito, Qt::AlignCenter);

    Band& detalhe = report_.addBand(BandKind::Detail, QStringLiteral("QRBandDetalhe"), 5);
    auto& memo = detalhe.add<report::Memo>(QStringLiteral("QRMemo1"), QRectF(26, 0, 154, 5), normal);
    // The memo is set per row from the dataset's current record when the band prints; `memo`
    // refers to the label the band owns.
    detalhe.beforePrint = [this, &memo](Band&) {
        memo.setText(QString::fromStdString(assunto_.FieldByName("Assunto").asString()));
    };

    Band& resumo = report_.addBand(BandKind::Summary, QStringLiteral("QRBandResumo"), 48);
    resumo.add<Shape>(QStringLiteral("QrLinhaResumo"), QRectF(0, 2, kLargura, 0), ShapeKind::HorizontalLine);
    // This default caption stays when the period has no diary date; Fechamento replaces it
    // otherwise.
    resumo.add<Label>(QStringLiteral("QrDataEncerramento"), QRectF(0, 6, 85, 5),
                      QStringLiteral("ENCERRADO EM: ____/ ____/ _____"), negrito);
    resumo.add<Label>(QStringLiteral("QrRecebido"), QRectF(100, 6, 80, 5),
                      QStringLiteral("Recebido em   ___/___/_____"), normal);
    resumo.add<Label>(QStringLiteral("QrPor"), QRectF(100, 13, 80, 5),
                      QStringLiteral("Por: _______________________"), normal);
    resumo.add<Shape>(QStringLiteral("QrLinhaProfessor"), QRectF(5, 32, 70, 0), ShapeKind::HorizontalLine);
    resumo.add<Label>(QStringLiteral("QrProfessor"), QRectF(5, 33, 70, 5), QStringLiteral("Professor(a)"),
                      normal, Qt::AlignCenter);
    resumo.add<Shape>(QStringLiteral("QrLinhaSupervisao"), QRectF(105, 32, 70, 0), ShapeKind::HorizontalLine);
    resumo.add<Label>(QStringLiteral("QrSupervisao"), QRectF(105, 33, 70, 5),
                      QStringLiteral("Visto Supervisão"), normal, Qt::AlignCenter);
    resumo.add<Label>(QStringLiteral("QrEmissao"), QRectF(0, 42, 90, 5), QString(), TextStyle{.points = 6});
}

void TFrmQuickDiarioLegenda50::antesDeImprimir() {
    std::vector<Entrada> entradas;
    DataSet& conteudo = dm_.Cds_Conteudo;
    // An inactive Cds_Conteudo leaves the list empty, so the legend prints no lessons; `.date()`
    // drops the time, so lessons on one day compare equal.
    if (conteudo.active())
        for (conteudo.first(); !conteudo.eof(); conteudo.next())
            entradas.push_back({conteudo.FieldByName("DATAAULA").asDateTime().date(),
                                conteudo.FieldByName("CONTEUDO").asString(),
                                conteudo.FieldByName("OCORRENCIA").asString()});
    // Position 1 is the latest date; the descending index prints the earliest first.
    std::stable_sort(entradas.begin(), entradas.end(),
                     [](const Entrada& a, const Entrada& b) { return a.data > b.data; });
    // Closing and recreating empties the dataset, so each print starts from the current content
    // rows. stable_sort keeps the order Cds_Conteudo read them in for lessons of one day. For
    // example, days 5, 10 and 20 sort to 20, 10, 5 and take positions 1, 2 and 3, and the
    // descending index then prints positions 3, 2, 1, so day 5 comes first.
    assunto_.close();
    assunto_.createDataSet();
    assunto_.addIndex("Idx1", "Posicao;DataAula", {.caseInsensitive = false, .descending = true});
    assunto_.setIndexName("Idx1");
    for (size_t i = 0; i < entradas.size(); ++i) {
        assunto_.append();
        // Position 1 goes to the latest date.
        assunto_.FieldByName("Posicao").setValue(int32_t(i + 1));
        assunto_.FieldByName("DataAula").setValue(Value::date(entradas[i].data));
        assunto_.FieldByName("Assunto").setValue(Value::memo(entradas[i].assunto));
        assunto_.FieldByName("Ocorrencia").setValue(Value::blob(entradas[i].ocorrencia));
        assunto_.post();
    }

    DataSet& m = dm_.Cds_MateriaProfessorP;
    auto campo = [&](const char* nome) {
        // Each field is trimmed; with no subject row the caption becomes "-".
        return m.active() && !m.isEmpty() ? QString::fromStdString(m.FieldByName(nome).asString()).trimmed()
                                          : QString();
    };
    report_.item<Label>(QStringLiteral("QrMateria")).setCaption(campo("ID_MATERIA") + "-" + campo("MATERIA"));
    // "R" and "F" print as the first and second semester; any other code prints as it is, e.g.
    // "3".
    report_.item<Label>(QStringLiteral("QrBimestre"))
        .setCaption(aBIMESTRE == "R"   ? QStringLiteral("1º S")
                    : aBIMESTRE == "F" ? QStringLiteral("2º S")
                                       : QString::fromStdString(aBIMESTRE));
    // Stamped with the current date and time at each print.
    report_.item<Label>(QStringLiteral("QrEmissao"))
        .setCaption(QStringLiteral("Emissão: %1 (%2)")
                        .arg(QString::fromStdString(DataAtual().dateText()),
                             QString::fromStdString(HoraAtual().timeText())));
}

void TFrmQuickDiarioLegenda50::preview(QWidget* parent) {
    // Blocks until the preview is closed.
    report::ReportPreview::preview(report_, parent);
}

} // namespace cadernal
