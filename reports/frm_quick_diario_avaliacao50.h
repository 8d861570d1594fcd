#pragma once

#include "classroom/class_context.h"
#include "report/report.h"
#include "reports/diario_avaliacao.h"
#include "reports/diary_footer.h"
#include "server/tdm.h"

#include <QString>

#include <optional>

class QWidget;

namespace cadernal {

// The evaluation diary of a class, subject and bimester on A4 portrait: the evaluations with
// their maxima (or concepts) over the call numbers 1 to 50 (or the last), each student's marks,
// the bimester grade and absences, the students who left struck with their situation, and the
// footer for the class council under row 50 and the last row. Created for one preview; the
// caller gives what prints (`diario`), positions the teacher's subject row
// (Cds_MateriaProfessorA) for the header and sets the captions (QrDataEncerramento,
// QrDataEncerramento1, QrConferencia) through QuickDiarioAvaliacao50().
class TFrmQuickDiarioAvaliacao50 {
public:
    // `pastaDoPrograma`: where the school's picture (school id + ".jpg") is looked for.
    TFrmQuickDiarioAvaliacao50(TDM& dm, LoginContext login, QString pastaDoPrograma);

    std::string aBimestre;      // bimester code "1" to "4"
    std::string aNOMEPROFESSOR; // the teacher's name
    DiarioAvaliacao diario;     // the columns and rows to print

    report::Report& QuickDiarioAvaliacao50() { return report_; }

    // Shows the preview until the teacher closes it.
    void preview(QWidget* parent);

private:
    void criaCabecalho();
    void criaDetalhe();
    void antesDeImprimir();
    bool proximaLinha();

    TDM& dm_;
    LoginContext login_;
    QString pasta_;
    report::Report report_;
    report::Band* detalhe_ = nullptr;
    std::optional<RodapeDoDiario> rodape_; // under row 50 and the last row
    size_t linha_ = 0;                     // next row of `diario`
    bool depoisDoRodape_ = false;          // the row printed last carried the footer
};

} // namespace cadernal
