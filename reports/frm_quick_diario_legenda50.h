#pragma once

#include "classroom/class_context.h"
#include "dataset/data_set.h"
#include "report/report.h"
#include "server/tdm.h"

namespace cadernal {

// The contents legend of a class, subject and period on A4 portrait: the period's lesson
// dates from the earliest to the latest, each followed by the content taught, with the planned
// and given lessons, the closing date and the signature lines. Created for one preview; the
// caller fetches the period's content (Cds_Dados_ConteudoBimestre, into Cds_Conteudo),
// positions the teacher's subject row (Cds_MateriaProfessorP), sets the inputs and the
// captions (QrAulasPrevistas, QrAulasDadas, QrDataEncerramento, QrConferencia) through
// QuickDiarioLegenda50().
class TFrmQuickDiarioLegenda50 {
public:
    explicit TFrmQuickDiarioLegenda50(TDM& dm);

    std::string aBIMESTRE; // period code: "1" to "4", "R", "F"

    report::Report& QuickDiarioLegenda50() { return report_; }
    // The entries of the last run, in the order they print.
    DataSet& Cds_Assunto() { return assunto_; }

    // Shows the preview until the teacher closes it.
    void preview(QWidget* parent);

private:
    void criaBandas();
    void antesDeImprimir();

    TDM& dm_;
    DataSet assunto_{"Cds_Assunto"}; // Posicao, DataAula, Assunto, Ocorrencia; "Idx1" descending
    report::Report report_;
};

} // namespace cadernal
