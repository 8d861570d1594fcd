#pragma once

#include "classroom/class_context.h"
#include "classroom/header_controls.h"
#include "classroom/opening_dialog.h"
#include "classroom/sheet_csv.h"
#include "common/currency.h"
#include "grades/stub_summary.h"

#include <array>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QStyleOptionViewItem;

namespace cadernal {

class ClassHeader;
class DBGrid;
class DataSource;
struct GridCell;
class TComboBox;
class TDM;
class TEdit;

// "Lançamento de Notas -[[ CANHOTO ]]": the grade stub of one class and subject (every call
// number with the grades, recoveries and absences per period, the totals and the result, the
// lessons, the delivered bimesters and the legend). From here grade entry and recovery entry
// open, the grades of one bimester or of the whole subject are deleted, and the stub goes out as a
// CSV file (Ctrl+S) whose bimester grades come back from one after a preview (Ctrl+I). The sheet, the
// summary and the deletions live in grade_sheet_builder, stub_summary, stub_rules and
// stub_writer; this class moves values between them and the controls.
class TFrmNotas : public OpeningDialog, public HeaderControls {
public:
    TFrmNotas(TDM& dm, QWidget* owner);

    bool aSELECAO = false; // opened for the class selection: its header shown at once, F2 next

    ClassHeader* Cabecalho = nullptr; // class box, picker button, class labels
    QLabel* LabelSALA = nullptr;
    QPushButton* BotaoAcessar = nullptr;
    QPushButton* BitSair = nullptr;
    DBGrid* Chamada = nullptr;      // the grade sheet
    QWidget* PainelAulas = nullptr; // lessons and delivered bimesters, display only
    std::array<TEdit*, 4> EditAP{}, EditAD{};
    TEdit *EditAPR = nullptr, *EditADR = nullptr, *EditAPF = nullptr, *EditADF = nullptr, *EditAPO = nullptr,
          *EditADO = nullptr;
    std::array<TComboBox*, 4> ComboB{};
    std::array<QLabel*, 6> LabelConceito{}, LabelDesc{};
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoCancelar = nullptr;
    QPushButton* BotaoExcluir = nullptr;
    QPushButton* BotaoConteudo = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* LblSituacao = nullptr; // status line: waiting on the server, what a deletion did

    QAction* ActBuscaNota = nullptr;
    QAction* ActLancamentoNota = nullptr;
    QAction* ActLancamentoRecuperacao = nullptr;
    QAction* ActExclusaodeNotas = nullptr;
    QAction* ActExcluirMateria = nullptr;
    QAction* ActEntregue1 = nullptr;
    QAction* ActImpressaoCanhoto = nullptr;
    QAction* ActSair = nullptr;
    QAction* ActEntrega = nullptr;
    QAction* ActExportarCsv = nullptr; // Ctrl+S: the stub as a CSV file
    QAction* ActImportarCsv = nullptr; // Ctrl+I: bimester grades read back from one, after a preview

    ArquivosCsv arquivosCsv = ArquivosCsv::Padrao(); // the file box; tests pass a path

protected:
    void FormShow() override;

private:
    void criaAcoes();
    QWidget* criaCabecalho();
    QWidget* criaPainelAulas();
    void criaControles();
    ClassContext contexto() const;
    bool comLinhas() const;
    int quantBim() const;
    std::string poncon() const;
    void LimpaFolha();
    void atualizaCabecalho();
    void mostraResumo();
    void busca();
    void remonta();
    void pintaCelula(QStyleOptionViewItem& option, const GridCell& cell) const;
    // Runs a deletion's action; a failure is told and the stub is emptied.
    bool exclui(const std::function<void()>& escrita);

    void ActEntregaExecute();
    void ActBuscaNotaExecute();
    void ActLancamentoNotaExecute();
    void ActLancamentoRecuperacaoExecute();
    void ActExclusaodeNotasExecute();
    void ActExcluirMateriaExecute();
    void ActImpressaoCanhotoExecute();
    void ActExportarCsvExecute();
    void ActImportarCsvExecute();
    void ActSairExecute();

    TDM& dm_;
    DataSource* DataDigitacaoNotas = nullptr; // the sheet
    ResumoDoCanhoto resumo_;                  // lessons, delivered maxima and legend shown
    Currency percapr_;                        // PERCAPR of the year
};

} // namespace cadernal
