#pragma once

#include "classroom/opening_dialog.h"
#include "dataset/data_set.h"
#include "evaluation/closing_run.h"

class QAction;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStyleOptionViewItem;

namespace cadernal {

class DBGrid;
class DataSource;
struct GridCell;
class TComboBox;
class TDM;

// "Fechamento de Avaliação": carries a bimester's evaluation marks and absences to the grade
// stub for every subject of the teacher whose entry is closed and not launched yet. The
// teacher picks the bimester (the closing list shows each subject's flags), presses F2,
// confirms, sees what will be stored beside what is stored now, and confirms again; each
// subject is then stored as one action. The rules live in closing_rules, closing_reads,
// closing_writer and closing_run; this class moves values between them and the controls.
class TFrmFechamentoAvaliacao : public OpeningDialog {
public:
    TFrmFechamentoAvaliacao(TDM& dm, QWidget* owner);

    int Count = 0; // the bimester number, 1 to 4

    DataSet Cds_DadosTemp{"Cds_DadosTemp"}; // the closing list

    TComboBox* ComboBIMESTRE = nullptr;
    QLabel* Label5 = nullptr; // the configured closing mode
    DBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBox1 = nullptr; // progress
    QLabel* LblTurma = nullptr;
    QLabel* LblAluno = nullptr;
    QProgressBar* BarraProgresso = nullptr; // subjects done
    QPushButton* BotaoFechamento = nullptr;
    QPushButton* BotaoSair = nullptr;
    QAction* ActFechamento = nullptr;
    QAction* ActSair = nullptr;

protected:
    void FormShow() override;

private:
    void criaControles();
    std::string bimestre() const;
    void limpaProgresso();
    void mostraProgresso(const PassoDoFechamento& passo);
    void montaLista();
    void pintaCelula(QStyleOptionViewItem& option, const GridCell& cell) const;
    // Reads, computes, previews and, once the preview is confirmed, stores each subject.
    void fecha();
    void ActFechamentoExecute();
    void ActSairExecute();

    TDM& dm_;
    DataSource* DataDadosTemp = nullptr;
    bool fechamentoCompleto_ = false; // FECHAMENTOCOMPLETOPROF of the year
};

} // namespace cadernal
