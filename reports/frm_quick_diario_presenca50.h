#pragma once

#include "classroom/class_context.h"
#include "report/report.h"
#include "reports/diario_presenca.h"
#include "reports/diary_footer.h"
#include "server/tdm.h"

#include <QString>

#include <optional>

class QWidget;

namespace cadernal {

// The attendance diary of a class, subject and period on A4 portrait: blocks of 40 lesson
// columns against the call numbers 1 to 50 (or the last), with the marks, the students who
// left struck with their situation and a footer for the class council under each block.
// Created for one preview; the caller builds the attendance sheet, fetches the period's
// lessons and presences, positions the teacher's subject row (Cds_MateriaProfessorP), sets
// the inputs and the captions (QrDataEncerramento, QrDataEncerramento1, QrConferencia)
// through report().
class TFrmQuickDiarioPresenca50 {
public:
    // `pastaDoPrograma`: where the school's picture (school id + ".jpg") is looked for.
    TFrmQuickDiarioPresenca50(TDM& dm, LoginContext login, QString pastaDoPrograma);

    std::string aBimestre;      // period code: "1" to "4", "R", "F"
    std::string aNOMEPROFESSOR; // the teacher's name

    report::Report& QuickDiarioPresenca50() { return report_; }

    // Shows the preview until the teacher closes it.
    void preview(QWidget* parent);

private:
    void criaCabecalho();
    void criaDetalhe();
    void antesDeImprimir();
    void preencheCabecalho();
    bool proximaLinha();
    void mostraLinha(const LinhaPresenca& linha);

    TDM& dm_;
    LoginContext login_;
    QString pasta_;
    report::Report report_;
    report::Band* detalhe_ = nullptr;
    std::optional<RodapeDoDiario> rodape_; // under the row that closes a block
    std::vector<BlocoPresenca> blocos_;    // what this run prints
    size_t bloco_ = 0;                     // block being printed
    size_t linha_ = 0;                     // next row of the block
    bool depoisDoRodape_ = false;          // the row printed last carried the footer
};

} // namespace cadernal
