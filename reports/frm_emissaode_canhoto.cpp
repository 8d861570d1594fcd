/*
 * Runs the stub-printing dialog. The constructor builds the period combo and the F9/F10 actions,
 * and FormShow refills the combo with the subject's periods each time the dialog opens. The
 * combo's change handler keeps aBimestre in step with the chosen item's code. On F9, after a
 * confirmation, the print step reads the subject's PONCON, refreshes the class's distributed
 * evaluations for the chosen period to decide the conference mark, and sends the stub to a
 * blocking preview.
 */
#include "reports/frm_emissaode_canhoto.h"

#include "classroom/action_helpers.h"
#include "reports/diario_canhoto.h"
#include "reports/diary_periods.h"
#include "reports/emissao_diario.h"
#include "server/tdm.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace cadernal {

namespace {

const QString kTitulo = QStringLiteral("Impressão de Canhoto");

} // namespace

TFrmEmissaodeCanhoto::TFrmEmissaodeCanhoto(TDM& dm, ClassContext ctx, QWidget* owner)
    : OpeningDialog(owner), dm_(dm), ctx_(std::move(ctx)) {
    setObjectName("TFrmEmissaodeCanhoto");
    setWindowTitle(kTitulo);
    ActImprimir = MakeAction(this, "ActImprimir", QStringLiteral("F9-&Imprimir"), Qt::Key_F9,
                             [this] { ActImprimirExecute(); });
    ActSair = MakeAction(this, "ActSair", QStringLiteral("F10-&Sair"), Qt::Key_F10, [this] { accept(); });
    ComboBimestre = new TComboBox(this);
    ComboBimestre->setObjectName("ComboBimestre");
    connect(ComboBimestre, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1, which FormShow sets after filling, clears the code, so printing without
        // a choice passes an empty period.
        aBimestre = i < 0 ? std::string() : CodigoDoDiario(ComboBimestre->currentText().toStdString());
    });
    BitBtn1 = MakeButton(ActImprimir, "BitBtn1", this);
    BitBtn2 = MakeButton(ActSair, "BitBtn2", this);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Bimestre:"), this), 0, 0);
    g->addWidget(ComboBimestre, 0, 1, 1, 2);
    g->addWidget(BitBtn1, 1, 1);
    g->addWidget(BitBtn2, 1, 2);
    ColoreFormulario(this);
}

void TFrmEmissaodeCanhoto::FormShow() {
    // The periods of the subject as the stub screen's subject list holds it. The items carry
    // their codes, so a subject of fewer than four terms gets its own periods and no semester.
    int quantBim = ctx_.selection.quantBim;
    bool semestral = false;
    DataSet& m = dm_.Cds_MateriaProfessor;
    // When the class and subject are not found, the context's own quantBim is kept and no semester
    // is offered.
    if (m.active() &&
        m.locate("ID_TURMA;ID_MATERIA", {Value(ctx_.selection.idTurma), Value(ctx_.selection.idMateria)})) {
        quantBim = m.FieldByName("QUANTBIM").asInteger();
        semestral = m.FieldByName("FECHAMENTO_SEMESTRAL").asInteger() != 0;
    }
    ComboBimestre->clear();
    for (const std::string& item : ListaPeriodosDoDiario(quantBim, semestral))
        ComboBimestre->addItem(QString::fromStdString(item));
    // No item starts selected, so the teacher must pick a period; the code is cleared here as well
    // so a reopened dialog never keeps the previous choice.
    ComboBimestre->setCurrentIndex(-1);
    aBimestre.clear();
    ComboBimestre->setFocus();
}

void TFrmEmissaodeCanhoto::ActImprimirExecute() {
    if (!Dialogs::instance().question(kTitulo, QStringLiteral("Atenção, Confirma a Emissão do Canhoto ? ")))
        return;
    const LoginContext& l = ctx_.login;
    const ClassSelection& s = ctx_.selection;
    DataSet& m = dm_.Cds_MateriaProfessor;
    // An empty PONCON is passed on when the teacher's subject row for this class and subject
    // cannot be found.
    const std::string poncon =
        m.active() && m.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)})
            ? m.FieldByName("PONCON").asString()
            : std::string();
    bool conferencia = false;
    // With no period chosen, the distribution rows are not fetched and the conference mark stays
    // off.
    if (!aBimestre.empty()) {
        // Whether the period is still open: its distribution rows, fresh.
        dm_.Cds_Dados_AvalicaoDistribuidaTurma(l.idEmpresa, l.idExercicio, s.idTurma, aBimestre);
        // Reads the rows the call above just loaded into Cds_AvaliacaoDistribuidaTurma, so the two
        // steps must stay in this order.
        conferencia = ConferenciaDoCanhoto(dm_.Cds_AvaliacaoDistribuidaTurma, s.idMateria, poncon, aBimestre);
    }
    // The preview blocks over this dialog, and the dialog stays open afterwards so another period
    // can be printed.
    EmiteCanhoto(dm_, ctx_, aBimestre, conferencia, NaVisualizacao(this));
}

} // namespace cadernal
