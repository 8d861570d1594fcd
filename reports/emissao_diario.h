#pragma once

#include "classroom/class_context.h"
#include "report/report.h"
#include "reports/diario_avaliacao.h"
#include "server/tdm.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace cadernal {

// Where a printed document goes once laid out: the blocking preview, or a file.
using SaidaDoRelatorio = std::function<void(report::Report&)>;

// The blocking preview over `parent`.
SaidaDoRelatorio NaVisualizacao(QWidget* parent);

// What every diary of a period takes from its caller.
struct EmissaoDoDiario {
    std::string bimestre{};       // period code
    std::string nomeProfessor{};  // the teacher's name
    bool conferencia = false;     // the period still takes changes: "DIÁRIO PARA CONFERÊNCIA" in a bimester
    std::string aulasPrevistas{}; // the legend's planned and given lessons
    std::string aulasDadas{};
    QString pastaDoPrograma{}; // where the school's picture is looked for
};

// The documents over the data the caller fetched and built (the sheets, the period's lessons,
// presences and content, the teacher's subject rows positioned on the class and subject), with
// the closing captions of the period's diary date (the design's blanks when it has none) and the
// conference mark, handed to `saida`.
void EmiteDiarioPresenca(TDM& dm, const LoginContext& login, const EmissaoDoDiario& e,
                         const SaidaDoRelatorio& saida);
void EmiteLegenda(TDM& dm, const EmissaoDoDiario& e, const SaidaDoRelatorio& saida);
void EmiteDiarioAvaliacao(TDM& dm, const LoginContext& login, const EmissaoDoDiario& e,
                          const DiarioAvaliacao& diario, const SaidaDoRelatorio& saida);
// The grade stub of the context's class and subject for period `bimestre` over the grade sheet
// and the lists the caller read, with "DIÁRIO PARA CONFERÊNCIA" when `conferencia`.
void EmiteCanhoto(TDM& dm, const ClassContext& ctx, const std::string& bimestre, bool conferencia,
                  const SaidaDoRelatorio& saida);

} // namespace cadernal
