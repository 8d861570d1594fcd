#pragma once

#include "classroom/class_context.h"
#include "report/report.h"
#include "reports/diario_canhoto.h"
#include "reports/diary_footer.h"
#include "server/tdm.h"

#include <optional>

class QWidget;

namespace cadernal {

// The grade stub of a class, subject and period on A4 portrait: on the left four fifths the class
// diary (call numbers 1 to 50 or the last, names, the absences and grades of every period up to
// the chosen one), on the right fifth the tear-off stub the teacher signs and hands in (the
// chosen period's grade, absences and result), both with their page header and the signatures
// under row 50 and the last row. Created for one preview; the caller builds the grade sheet
// (Cds_DigitacaoNota) with its lists (the teacher's subjects, the class's lessons, the relocation
// records, the year's configuration), sets `aBimestre` and whether QrConferencia prints.
class TFrmQuickDiarioNotaCanhoto50 {
public:
    TFrmQuickDiarioNotaCanhoto50(TDM& dm, ClassContext ctx);

    std::string aBimestre; // "1" to "4", "R", "F", "O"; empty: no period columns, an empty tear-off

    report::Report& QuickDiarioNotaCanhoto50() { return report_; }

    // Shows the preview until the teacher closes it.
    void preview(QWidget* parent);

private:
    void criaCabecalho();
    void criaCabecalhoDoCanhoto(report::Band& b);
    void criaDetalhe();
    void QuickDiarioNotaCanhoto50BeforePrint();
    void preencheCabecalho();
    bool QuickDiarioNotaCanhoto50NeedData();

    TDM& dm_;
    ClassContext ctx_;
    report::Report report_;
    report::Band* detalhe_ = nullptr;
    std::optional<RodapeDoDiario> rodape_; // under row 50 and the last row
    DiarioCanhoto diario_;                 // what this run prints
    size_t linha_ = 0;                     // next row of `diario_`
    bool depoisDoRodape_ = false;          // the row printed last carried the footer
};

} // namespace cadernal
