#pragma once

#include "common/date_time.h"

#include "attendance/content_writer.h"
#include "classroom/guarded_dialog.h"

#include <optional>
#include <string>

class QAction;
class QPushButton;
class QTabWidget;

namespace cadernal {

class ClassHeader;
class DBGrid;
class DataSource;
class TDBMemo;
class TDM;

// "Lançamento de -[[ CONTEÚDO LECIONADO ]]": what was taught (and the homework) on each
// lesson date of a class, subject and period that has attendance. Opened from the menu
// with nothing handed over, or from the attendance screen's F6 with the class, the
// period and the lesson date, on which it opens.
class TFrmConteudo : public GuardedDialog {
public:
    TFrmConteudo(TDM& dm, QWidget* owner);

    int32_t aIDTURMA = 0;  // class handed over; 0 from the menu
    std::string aBIMESTRE; // period code handed over, then the one chosen here
    DateTime aDATAAULA;    // lesson date handed over

    ClassHeader* Cabecalho = nullptr;      // class field, labels and period list
    QPushButton* BotaoAcessar = nullptr;   // F2
    QPushButton* BitBtn1 = nullptr;        // F10
    DBGrid* DbGradeData = nullptr;         // the period's lesson dates
    QPushButton* BotaoLancar = nullptr;    // F3
    QPushButton* BotaoConfirmar = nullptr; // F4
    QPushButton* BotaoCancelar = nullptr;  // F5
    QTabWidget* PageControl1 = nullptr;    // content and homework tabs
    TDBMemo* MemoConteudo = nullptr;       // "Conteúdo PROGRAMÁTICO"
    TDBMemo* MemoOcorrencia = nullptr;     // "DEVER DE CASA"

    QAction* ActBuscar = nullptr;
    QAction* ActLancar = nullptr;
    QAction* ActConfirmar = nullptr;
    QAction* ActCancelar = nullptr;
    QAction* ActSair = nullptr;
    QAction* ActEntregue = nullptr;

protected:
    void FormShow() override;
    bool isEditing() const override;

private:
    QAction* acao(const char* name, const QKeySequence& key, void (TFrmConteudo::*execute)());
    QPushButton* botao(const QString& caption, const char* name, QAction* action);
    bool recusaSeEscrevendo();
    void escrevendo(bool sim);
    bool dataAtual(DateTime& data) const;
    void mostraConteudo();
    void periodLeft();

    void ActBuscarExecute();
    void ActLancarExecute();
    void ActConfirmarExecute();
    void ActCancelarExecute();
    void ActSairExecute();
    void ActEntregueExecute();

    TDM& dm_;
    DataSource* DataSource1 = nullptr;     // the lesson dates
    std::optional<ContentWriter> escrita_; // the row open for writing, with its class and date
};

} // namespace cadernal
