#pragma once

#include "classroom/guarded_dialog.h"
#include "classroom/sheet_csv.h"
#include "common/date_time.h"
#include "server/server_action.h"

#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace cadernal {

class ClassHeader;
class LessonWriter;
struct Aula;
struct AulaImpressa;
struct Gravacao;
class DBGrid;
class DataSource;
class TComboBox;
class TDM;
class TEdit;

// "Digitação de -[[ PRESENÇA ]]": the teacher opens one lesson of a class and subject,
// marks each student present, absent or absent with justification (double-click
// cycles; ".", "P", "F", "J" set and move on) and saves; the same screen deletes the
// lesson, copies it to the next lesson of the day, moves it to another date and
// opens the lesson's content. The rules live in lesson_opening, lesson_writer and
// period_rules; this class moves values between them and the controls.
class TFrmDigitacaoPresenca : public GuardedDialog {
public:
    TFrmDigitacaoPresenca(TDM& dm, QWidget* owner);

    // Stands on a lesson day of the class selection: its class loaded, the period (code) chosen
    // and the date filled in, the lesson number next (as the panel of missing records opens it).
    void PosicionaAula(const std::string& codigo, DateTime data);

    int32_t aLiberadoDig = 0;    // 1 when the opened lesson may be changed
    std::string aBimestre;       // period code of the chosen period
    DateTime _DataIni, _DataFin; // first and last day of the chosen bimester

    ClassHeader* Cabecalho = nullptr;    // class field, labels and period list
    QWidget* PainelDados = nullptr;      // choosing a lesson
    QWidget* PainelDados1 = nullptr;     // marking it
    TEdit* EditDATAAULA = nullptr;       // lesson date
    QLabel* LblSemana = nullptr;         // its weekday
    QToolButton* BitBtn5 = nullptr;      // the lessons list
    TComboBox* ComboGERMINADA = nullptr; // lesson number of the day
    QPushButton* BotaoAcessar = nullptr; // F2
    QPushButton* BitSair = nullptr;      // F10
    DBGrid* Chamada = nullptr;           // the attendance sheet
    QLabel* DbTextLancado = nullptr;     // the period's LANCADO
    TEdit* EditAULASPREVISTA = nullptr;  // planned lessons of the period
    TEdit* EditAULASDADAS = nullptr;     // given lessons
    TEdit* EditAULASPENDENTE = nullptr;  // lessons still to give
    QWidget* PainelTroca = nullptr;      // the new date of a move
    TEdit* EditDATATROCA = nullptr;      // that date
    QLabel* LblSemana1 = nullptr;        // its weekday
    QLabel* LblAtalhos = nullptr;        // status line: the marking keys
    QLabel* LblSituacao = nullptr;       // status line: waiting on the server, what a save stored

    QAction* ActBuscar = nullptr;
    QAction* ActConfirmar = nullptr;
    QAction* ActCancelar = nullptr;
    QAction* ActExcluir = nullptr;
    QAction* ActConteudo = nullptr;
    QAction* ActAlterarData = nullptr;
    QAction* ActCopiarDia = nullptr;
    QAction* ActLancados = nullptr;
    QAction* ActSair = nullptr;
    QAction* ActEntregue = nullptr;
    QAction* ActMudar = nullptr;
    QAction* ActImpressaoDiario = nullptr;
    QAction* ActmpressaoLegenda = nullptr;
    QAction* ActSair1 = nullptr;
    QAction* ActExportarCsv = nullptr; // Ctrl+S: the period's attendance as a CSV file

    ArquivosCsv arquivosCsv = ArquivosCsv::Padrao(); // the file box; tests pass a path

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isEditing() const override;

private:
    void criaControles(); // frm_digitacao_presenca_controles.cpp, with criaAcoes
    void criaAcoes();
    void ligaControles();
    QAction* acao(const char* name, const QKeySequence& key, const QString& caption,
                  void (TFrmDigitacaoPresenca::*execute)());
    void Limpa();
    void LimpaFolha();
    void modoEscolha();
    void mostraContadores();
    Aula aula() const;
    LessonWriter escritor();
    bool podeMarcar() const;
    bool marcando() const;
    void marca(int32_t codigo);
    void periodLeft();
    bool mostraPeriodo(); // the chosen period's days and lesson records; false when none is chosen
    void dataDeixada();
    void mostraLancados();
    bool podeImprimir();
    AulaImpressa aulaImpressa() const;
    void ActImpressaoDiarioExecute();
    void ActmpressaoLegendaExecute();
    // How a confirmed write ended: stopped (not allowed, or incomplete and told),
    // declined by the teacher, or stored.
    enum class Escrita { Parada, NaoConfirmada, Gravada };
    Escrita escreve(QAction* acao, const char* pergunta, Gravacao (LessonWriter::*escrita)());

    void ActBuscarExecute();
    void ActConfirmarExecute();
    void ActCancelarExecute();
    void ActExcluirExecute();
    void ActConteudoExecute();
    void ActAlterarDataExecute();
    void ActCopiarDiaExecute();
    void ActLancadosExecute();
    void ActSairExecute();
    void ActEntregueExecute();
    void ActMudarExecute();
    void ActSair1Execute();
    void ActExportarCsvExecute();
    void ChamadaDblClick();

    TDM& dm_;
    DataSource* DataSource1 = nullptr;          // the attendance sheet
    DataSource* DataSource2 = nullptr;          // the period's evaluation distribution
    std::vector<QPushButton*> botoesImpressao_; // the print buttons, on while a lesson is open
    DateTime dataAberta_;                       // the lesson opened by F2
    int32_t germinadaAberta_ = 0;
    ServerAction::Delivery entrega_ = ServerAction::Delivery::Stored; // how the last write ended
};

} // namespace cadernal
