#pragma once

#include "classroom/header_controls.h"
#include "classroom/opening_dialog.h"
#include "classroom/sheet_csv.h"
#include "evaluation/notas_avaliacao_rules.h"
#include "evaluation/notas_avaliacao_writer.h"

#include <array>
#include <string>

class QAction;
class QLabel;
class QMenu;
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

// "Lançamento de -[[ AVALIAÇÃO ]]": the teacher's entry point for evaluation marks. The teacher
// picks a class and subject and a bimester and fetches the evaluation sheet; from here the marks
// entry opens, one evaluation or the whole bimester is deleted, the entry is closed (F7) and a
// launched bimester released again, for the class (F6) or one student (double-click). The
// sheet goes out as a CSV file (Ctrl+S) and its marks come back from one after a preview
// (Ctrl+I, marks_import). The rules live in notas_avaliacao_rules and notas_avaliacao_writer; this class
// moves values between them and the controls.
class TFrmNotasAvaliacao : public OpeningDialog, public HeaderControls {
public:
    TFrmNotasAvaliacao(TDM& dm, QWidget* owner);

    int32_t aLiberadoDig = 0; // 1 while the bimester is not launched: marks may be entered
    std::string aBIMESTRE;    // bimester handed over ("1" to "4"): the class selection's sheet read at it
    bool LiberadoL = false;   // the last release check

    ClassHeader* Cabecalho = nullptr; // class box, picker button, class labels, bimester list
    QLabel* Label13 = nullptr;        // closed for entry
    QLabel* Label14 = nullptr;        // already on the grade stub
    QPushButton* BotaoAcessar = nullptr;
    QPushButton* BitSair = nullptr;
    DBGrid* Chamada = nullptr;       // the evaluation sheet
    QWidget* PainelDados = nullptr;  // the points summary (read-only)
    TEdit* EditTP = nullptr;         // points to distribute
    TEdit* EditPD = nullptr;         // points distributed
    TEdit* EditPF = nullptr;         // points left to distribute
    TEdit* EditPERCENTUAL = nullptr; // pass percentage
    TComboBox* ComboFECHADO = nullptr;
    std::array<QLabel*, 8> LblExtra{};              // "Extra n"
    QWidget* PainelAvaliacoesdistribuida = nullptr; // the distributed evaluations
    std::array<QLabel*, 8> LblNota{};               // their names
    std::array<TEdit*, 8> EditNOTA{};               // their values or concepts
    QPushButton* BotaoFechar = nullptr;             // hides that panel
    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoCancelar = nullptr;
    QPushButton* BotaoExcluir = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BotaoConteudo = nullptr;
    QLabel* LblSituacao = nullptr; // status line: waiting on the server, what a write did
    QMenu* PopupMenu1 = nullptr;   // the grid's right-click menu

    QAction* ActEntrega = nullptr;
    QAction* ActBuscaNota = nullptr;
    QAction* ActLancamentoAvaliacao = nullptr;
    QAction* ActExclusaoAvaliacao = nullptr;
    QAction* ActExclusaoMateria = nullptr;
    QAction* ActLiberacaoLancamento = nullptr;
    QAction* ActFecharLancamento = nullptr;
    QAction* ActEntregue1 = nullptr;
    QAction* ActImpressao = nullptr;
    QAction* ActSair = nullptr;
    QAction* ActAvaliacaoDistribuida = nullptr;
    QAction* ActExportarCsv = nullptr; // Ctrl+S: the sheet as a CSV file
    QAction* ActImportarCsv = nullptr; // Ctrl+I: marks read back from one, after a preview

    ArquivosCsv arquivosCsv = ArquivosCsv::Padrao(); // the file boxes; tests pass paths

protected:
    void FormShow() override;

private:
    void criaAcoes();
    void criaControles();
    QWidget* criaCabecalho();
    QWidget* criaPainelDados();
    QWidget* criaPainelAvaliacoes();
    ClassContext contexto() const;
    std::string bimestre() const;
    std::string poncon();
    bool folhaAberta() const;
    bool folhaBuscada() const; // open, or the teacher told to fetch it (F2) first
    void LimpaFolha();
    void limpaClasse();
    bool carregaSelecao(const std::string& codigo);
    void mostraTurma(const std::string& codigo);
    void mostraSituacao(const std::string& codigo);
    void mostraPontos(const std::string& codigo);
    void pintaCelula(QStyleOptionViewItem& option, const GridCell& cell) const;
    // Reads, checks, asks, writes and shows the sheet's states as the write left them (no read).
    void liberaOuFecha(LeituraLiberacao leitura, const char* pergunta, const char* feito,
                       void (*escrita)(TDM&, const ClassContext&, const std::string&));
    void remonta();
    bool segue(TeclaAvaliacao tecla);
    void busca();

    void ActEntregaExecute();
    void ActBuscaNotaExecute();
    void ActLancamentoAvaliacaoExecute();
    void ActExclusaoAvaliacaoExecute();
    void ActExclusaoMateriaExecute();
    void ActLiberacaoLancamentoExecute();
    void ActFecharLancamentoExecute();
    void ActImpressaoExecute();
    void ActSairExecute();
    void ActAvaliacaoDistribuidaExecute();
    void ActExportarCsvExecute();
    void ActImportarCsvExecute();
    void ChamadaDblClick();

    TDM& dm_;
    DataSource* DataDigitacaoNotas = nullptr; // the sheet
    CoresDasNotas cores_;                     // pass mark and concepts of the red marks
};

} // namespace cadernal
