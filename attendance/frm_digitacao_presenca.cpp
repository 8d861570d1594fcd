/*
 * Runs the attendance typing screen. The teacher picks a class and period in the header, types a
 * lesson date and its lesson number, and F2 opens that lesson's sheet through AbreAula. The form
 * has two modes. In choosing mode PainelDados is enabled, the sheet is cleared and the lesson keys
 * are off; in marking mode PainelDados is disabled and PainelDados1 and the lesson keys are on.
 * modoEscolha and LimpaFolha return to choosing, and ActBuscarExecute enters marking. Marks set by
 * key or double click need aLiberadoDig 1, and save, copy, delete and move go through a
 * LessonWriter built from the accepted date and lesson number.
 */
#include "attendance/frm_digitacao_presenca.h"

#include "attendance/diary_printing.h"
#include "attendance/frm_conteudo.h"
#include "attendance/frm_mostra_data_presenca.h"
#include "attendance/lesson_opening.h"
#include "attendance/lesson_writer.h"
#include "attendance/presence_sheet.h"
#include "classroom/action_helpers.h"
#include "classroom/busy_indicator.h"
#include "classroom/class_header.h"
#include "classroom/period_rules.h"
#include "classroom/send_explained.h"
#include "classroom/sheet_exchange.h"
#include "ui/data/db_grid.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/std_text.h"

namespace cadernal {

namespace {

const QString kTitulo = "Digitação de -[[ PRESENÇA ]]";

void Avisa(const std::string& text) {
    Dialogs::instance().warning(kTitulo, Q(text));
}

// The refusal of a key that would drop the marks of the lesson being typed.
const char* const kAulaAberta = "Atenção, [[ Gravar ou CANCELAR ]] a aula aberta antes de continuar !!!...";

// What F3 stored, for the status line: the lesson, the students and the absences.
std::string ResumoGravacao(DataSet& folha, DateTime data, int32_t germinada, ServerAction::Delivery entrega) {
    // Only sheet rows with a DATAAULA count as students of the lesson, and every code other than
    // Presenca counts as an absence. For example, 30 dated rows with 2 F and 1 FJ give "30
    // aluno(s), 3 falta(s)". The walk leaves the cursor at the end, which ActConfirmarExecute
    // restores.
    int alunos = 0, faltas = 0;
    for (folha.first(); !folha.eof(); folha.next()) {
        if (folha.FieldByName("DATAAULA").isNull())
            continue;
        ++alunos;
        if (folha.FieldByName("PRESENTE").asInteger() != Presente::Presenca)
            ++faltas;
    }
    // Any delivery other than Stored adds the reason MotivoDaEspera gives.
    const std::string como =
        entrega == ServerAction::Delivery::Stored
            ? " gravada: "
            : " pendente, " + MotivoDaEspera(entrega, "sem conexão (será enviada ao servidor)") + ": ";
    return "Aula " + std::to_string(germinada) + " de " + data.dateText() + como + std::to_string(alunos) +
           " aluno(s), " + std::to_string(faltas) + " falta(s).";
}

} // namespace

TFrmDigitacaoPresenca::TFrmDigitacaoPresenca(TDM& dm, QWidget* owner) : GuardedDialog(owner), dm_(dm) {
    setObjectName("TFrmDigitacaoPresenca");
    setWindowTitle(kTitulo);
    // Starts from an empty sheet.
    Limpa_DigitacaoPresenca(dm_);
    criaAcoes();
    criaControles();
    ligaControles();
    EstiloGrade(Chamada, "gdsGradient");
    ColoreFormulario(this);
    // Starts in choosing mode, with the date-change panel hidden and no lesson number selected.
    modoEscolha();
    PainelTroca->hide();
    ComboGERMINADA->setCurrentIndex(-1);
    // The teacher's subjects and the year's configuration share one round trip.
    RunGuarded(kTitulo, [&] {
        const LoginContext& l = Login();
        dm_.fetchTogether([&] {
            dm_.Cds_Dados_MateriasdoProfessorP(l.idEmpresa, l.idExercicio, l.idProfessor);
            dm_.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
        });
    });
    Cabecalho->EditIDTURMA->setFocus();
}

// The keys and the signals that need the screen's rules, once its controls exist.
void TFrmDigitacaoPresenca::ligaControles() {
    // eventFilter watches the date, lesson-number and new-date fields for focus changes.
    for (QWidget* w : {static_cast<QWidget*>(EditDATAAULA), static_cast<QWidget*>(ComboGERMINADA),
                       static_cast<QWidget*>(EditDATATROCA)})
        w->installEventFilter(this);
    // A new class drops the header, the counters and the sheet. A new period drops only the sheet.
    connect(Cabecalho, &ClassHeader::classEntered, this, [this] {
        Limpa();
        LimpaFolha();
    });
    connect(Cabecalho, &ClassHeader::periodEntered, this, [this] { LimpaFolha(); });
    // Leaving the period reads its records and, when the header has a period, shows the
    // launched-lessons list.
    connect(Cabecalho, &ClassHeader::periodLeft, this,
            [this] { RunGuarded(kTitulo, [&] { periodLeft(); }); });
    connect(BitBtn5, &QToolButton::clicked, ActLancados, &QAction::trigger);
}

bool TFrmDigitacaoPresenca::eventFilter(QObject* watched, QEvent* event) {
    // Key presses on Chamada become marks: "." or "P" for presence, "F" for absence and "J" for
    // justified absence. Any other key goes on to the normal handling.
    if (watched == Chamada && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text().toUpper();
        const int32_t codigo = text == "." || text == "P" ? Presente::Presenca
                               : text == "F"              ? Presente::Falta
                               : text == "J"              ? Presente::FaltaJustificada
                                                          : -1;
        if (codigo >= 0) {
            marca(codigo);
            // Returning true consumes the key, so the grid does not handle it as well.
            return true;
        }
    }
    // Only focus changes that IsTeachersFocusChange accepts count.
    const bool focusIn = event->type() == QEvent::FocusIn && IsTeachersFocusChange(event);
    const bool focusOut = event->type() == QEvent::FocusOut && IsTeachersFocusChange(event);
    // Entering the date or the lesson number discards any open sheet, so the lesson is reopened
    // from the fields as edited.
    if (focusIn && (watched == EditDATAAULA || watched == ComboGERMINADA))
        LimpaFolha();
    if (focusOut && watched == EditDATAAULA)
        dataDeixada();
    // Leaving the new-date field shows its weekday, or clears the label when the date cannot be
    // read.
    if (focusOut && watched == EditDATATROCA) {
        const auto data = DataDigitada(EditDATATROCA->text().toStdString());
        LblSemana1->setText(data ? Q(DiaDaSemana(*data)) : QString());
    }
    return QDialog::eventFilter(watched, event);
}

// Clears the header and every lesson field but not the sheet; modoEscolha pairs it with
// LimpaFolha.
void TFrmDigitacaoPresenca::Limpa() {
    aBimestre.clear();
    LblSemana->clear();
    LblSemana1->clear();
    Cabecalho->clear();
    EditDATAAULA->clear();
    ComboGERMINADA->setCurrentIndex(-1);
    ComboGERMINADA->setEditText("");
    for (TEdit* e : {EditAULASPREVISTA, EditAULASDADAS, EditAULASPENDENTE})
        e->clear();
}

// Without its sheet no lesson is open: the grid and the lesson's keys go off with it,
// so a save or a copy can never send an empty sheet.
void TFrmDigitacaoPresenca::LimpaFolha() {
    Limpa_DigitacaoPresenca(dm_);
    PainelDados1->setEnabled(false);
    for (QAction* a : {ActConfirmar, ActCancelar, ActExcluir, ActConteudo, ActAlterarData, ActCopiarDia})
        a->setEnabled(false);
    // The print, legend and export buttons also follow the sheet.
    for (QPushButton* b : botoesImpressao_)
        b->setEnabled(false);
}

// Marks are being typed into an open lesson (the header is held).
bool TFrmDigitacaoPresenca::marcando() const {
    return !PainelDados->isEnabled();
}

// Returns to choosing: the header fields are editable, the sheet panel is off, and both the fields
// and the sheet are cleared.
void TFrmDigitacaoPresenca::modoEscolha() {
    PainelDados->setEnabled(true);
    PainelDados1->setEnabled(false);
    Limpa();
    LimpaFolha();
}

// Describes the open lesson from dataAberta_ and germinadaAberta_, the values AbreAula accepted.
// The current text of the date and lesson-number fields is not used.
Aula TFrmDigitacaoPresenca::aula() const {
    return Aula{Selecao().idTurma, Selecao().idMateria,   aBimestre,           dataAberta_,
                germinadaAberta_,  Cabecalho->noteType(), NomeTurma(Selecao())};
}

// Each call builds a fresh LessonWriter from the current aula().
LessonWriter TFrmDigitacaoPresenca::escritor() {
    return LessonWriter(dm_, Login(), aula());
}

// Shows the planned, given and pending lessons of the subject. The fields stay empty unless
// PeriodoBimestral accepts the code, Cds_Aulas is open and the subject is found. Field names take
// the period code as a suffix: with a code "2", AULASPREVISTAS2 and AULASDADAS2 are read, and 40
// planned with 32 given shows 8 pending.
void TFrmDigitacaoPresenca::mostraContadores() {
    for (TEdit* e : {EditAULASPREVISTA, EditAULASDADAS, EditAULASPENDENTE})
        e->clear();
    DataSet& aulas = dm_.Cds_Aulas;
    if (!PeriodoBimestral(aBimestre) || !aulas.active() ||
        !aulas.locate("ID_MATERIA", {Value(Selecao().idMateria)}))
        return;
    const int32_t previstas = aulas.FieldByName("AULASPREVISTAS" + aBimestre).asInteger();
    const int32_t dadas = aulas.FieldByName("AULASDADAS" + aBimestre).asInteger();
    EditAULASPREVISTA->setText(QString::number(previstas));
    EditAULASDADAS->setText(QString::number(dadas));
    EditAULASPENDENTE->setText(QString::number(previstas - dadas));
}

void TFrmDigitacaoPresenca::periodLeft() {
    // The launched-lessons list is shown only when the header has a period.
    if (mostraPeriodo())
        mostraLancados();
}

bool TFrmDigitacaoPresenca::mostraPeriodo() {
    // With no period it returns false and reads nothing.
    aBimestre = Cabecalho->periodCode();
    if (aBimestre.empty())
        return false;
    // The writer syncs the lesson records before the label and the range are set. A code without a
    // range leaves the label empty and keeps the previous _DataIni and _DataFin.
    escritor().syncLessonRecords();
    const auto periodo = PeriodoDoBimestre(dm_.Cds_Configuracao, aBimestre);
    Cabecalho->LblPeridoBimestre->setText(periodo ? Q(TextoPeriodo(*periodo)) : QString());
    if (periodo) {
        _DataIni = periodo->inicio;
        _DataFin = periodo->fim;
    }
    return true;
}

// The list of launched lessons is not shown: the day is known, only its lesson number is asked.
void TFrmDigitacaoPresenca::PosicionaAula(const std::string& codigo, DateTime data) {
    // Each step must succeed before the next one runs. The last step selects the combo's first
    // lesson number for the teacher to confirm.
    RunGuarded(kTitulo, [&] {
        if (!Cabecalho->loadClass())
            return;
        Cabecalho->ComboBIMESTRE->setCurrentIndex(IndicePeriodo(codigo, Cabecalho->closesBySemester()));
        if (!mostraPeriodo())
            return;
        EditDATAAULA->setText(Q(data.dateText()));
        LblSemana->setText(Q(DiaDaSemana(data)));
        ComboGERMINADA->setCurrentIndex(0);
        ComboGERMINADA->setFocus();
    });
}

void TFrmDigitacaoPresenca::mostraLancados() {
    const LoginContext& l = Login();
    // A failed query shows no list and changes nothing.
    if (!dm_.Cds_Dados_PresencaData(l.idEmpresa, l.idExercicio, Selecao().idTurma, Selecao().idMateria,
                                    aBimestre))
        return;
    {
        // The list is closed and destroyed before the chosen row is read.
        TFrmMostraDataPresenca lista(dm_, this);
        lista.exec();
    }
    DataSet& pd = dm_.Cds_PresencaData;
    // The row left current fills the date, the lesson number (GEMINADA) and the weekday. An empty
    // or undated row changes nothing.
    if (pd.isEmpty() || pd.FieldByName("DATAAULA").isNull())
        return;
    EditDATAAULA->setText(Q(pd.FieldByName("DATAAULA").asDateTime().dateText()));
    ComboGERMINADA->setEditText(QString::number(pd.FieldByName("GEMINADA").asInteger()));
    LblSemana->setText(Q(DiaDaSemana(pd.FieldByName("DATAAULA").asDateTime())));
}

// Handles leaving the date field. A blank field just clears the weekday. An unreadable date is
// warned about, cleared and refocused. A date that ChecaDataAula refuses for the period gets
// MensagemData's text and the same reset, and an accepted date shows its weekday.
void TFrmDigitacaoPresenca::dataDeixada() {
    const std::string texto = EditDATAAULA->text().toStdString();
    const auto data = DataDigitada(texto);
    if (!data) {
        LblSemana->clear();
        if (!DataEmBranco(texto)) {
            Avisa(MensagemDataInvalida(texto));
            EditDATAAULA->clear();
            EditDATAAULA->setFocus();
        }
        return;
    }
    const std::string recusa = MensagemData(ChecaDataAula(dm_.Cds_Configuracao, aBimestre, *data));
    if (!recusa.empty()) {
        Avisa(recusa);
        EditDATAAULA->clear();
        EditDATAAULA->setFocus();
        return;
    }
    LblSemana->setText(Q(DiaDaSemana(*data)));
}

void TFrmDigitacaoPresenca::ActEntregueExecute() {
    // Refused while a lesson is being marked; otherwise it returns to choosing and opens the class
    // choice.
    if (marcando()) {
        Avisa(kAulaAberta);
        return;
    }
    modoEscolha();
    Cabecalho->chooseClass();
}

void TFrmDigitacaoPresenca::ActLancadosExecute() {
    // Refused while marking; otherwise it drops the sheet and, when a period is chosen, shows its
    // launched lessons again.
    if (marcando()) {
        Avisa(kAulaAberta);
        return;
    }
    LimpaFolha();
    if (!Cabecalho->ComboBIMESTRE->currentText().isEmpty())
        periodLeft();
}

void TFrmDigitacaoPresenca::ActBuscarExecute() {
    // Works only from choosing mode.
    if (!PainelDados->isEnabled())
        return;
    aBimestre = Cabecalho->periodCode();
    // Passes the class text, the period, the date text and the lesson-number text to AbreAula
    // together. A refusal comes back with a message and the field to focus.
    const AberturaAula a =
        AbreAula(dm_, ClassContext{Login(), Selecao()},
                 PedidoAula{Cabecalho->EditIDTURMA->text().trimmed().toStdString(), aBimestre,
                            EditDATAAULA->text().toStdString(), ComboGERMINADA->currentText().toStdString()});
    if (!a.aberta) {
        if (!a.mensagem.empty())
            Avisa(a.mensagem);
        switch (a.foco) {
        case CampoAula::Turma:
            Cabecalho->EditIDTURMA->setFocus();
            break;
        case CampoAula::Bimestre:
            Cabecalho->ComboBIMESTRE->setFocus();
            break;
        case CampoAula::Data:
            EditDATAAULA->setFocus();
            break;
        case CampoAula::Germinada:
            ComboGERMINADA->setFocus();
            break;
        case CampoAula::Nenhum:
            break;
        }
        return;
    }
    // The accepted date and lesson number are kept, and later writes and prints use them rather
    // than the fields.
    aLiberadoDig = a.aLiberadoDig;
    dataAberta_ = a.data;
    germinadaAberta_ = a.germinada;
    mostraContadores();
    PainelDados->setEnabled(false);
    PainelDados1->setEnabled(true);
    for (QAction* x : {ActConfirmar, ActCancelar, ActConteudo})
        x->setEnabled(true);
    for (QPushButton* b : botoesImpressao_)
        b->setEnabled(true);
    // In a launched period F7 stays available only to say why nothing can change.
    ActAlterarData->setEnabled(aLiberadoDig != 1);
    // Copy stays off until the lesson is saved, when ActConfirmarExecute turns it on. Delete is on
    // only when the lesson already has presences.
    ActCopiarDia->setEnabled(false);
    ActExcluir->setEnabled(a.temPresencas);
    // The label is green when a.lancado is set and red otherwise.
    DbTextLancado->setStyleSheet(a.lancado ? "background: rgb(0, 206, 0); color: black;"
                                           : "background: red; color: black;");
    Chamada->setFocus();
    // The warning comes after the sheet gets focus, so the lesson still opens when a.aviso is set.
    if (!a.aviso.empty())
        Avisa(a.aviso);
}

// A row can be marked when its MOVIMENTO is empty. A row with a movement is markable only if
// DATAMOVIMENTO is on or after the open lesson's date: a movement on 10/05 allows a lesson on
// 10/05 but not on 09/05. A null DATAMOVIMENTO blocks marking.
bool TFrmDigitacaoPresenca::podeMarcar() const {
    const DataSet& f = dm_.Cds_DigitacaoPresenca;
    if (!f.active() || f.isEmpty())
        return false;
    if (f.FieldByName("MOVIMENTO").asString().empty())
        return true;
    const Field& movimento = f.FieldByName("DATAMOVIMENTO");
    return !movimento.isNull() && movimento.asDateTime().date() >= dataAberta_.date();
}

void TFrmDigitacaoPresenca::ChamadaDblClick() {
    DataSet& f = dm_.Cds_DigitacaoPresenca;
    if (aLiberadoDig == 1 && podeMarcar()) {
        const int32_t atual = f.FieldByName("PRESENTE").asInteger();
        // Cycles Presenca → Falta → FaltaJustificada → Presenca; any other code stays as it is.
        const int32_t proximo = atual == Presente::Presenca           ? Presente::Falta
                                : atual == Presente::Falta            ? Presente::FaltaJustificada
                                : atual == Presente::FaltaJustificada ? Presente::Presenca
                                                                      : atual;
        f.edit();
        f.FieldByName("PRESENTE").setAsInteger(proximo);
        f.post();
    }
    PainelDados->setEnabled(false);
    ActConfirmar->setEnabled(true);
}

// The fast marking of the status line: the code set directly, then the next student.
void TFrmDigitacaoPresenca::marca(int32_t codigo) {
    DataSet& f = dm_.Cds_DigitacaoPresenca;
    // Nothing happens, not even moving to the next row, unless aLiberadoDig is 1 and the sheet has
    // rows.
    if (aLiberadoDig != 1 || !f.active() || f.isEmpty())
        return;
    if (podeMarcar()) {
        f.edit();
        f.FieldByName("PRESENTE").setAsInteger(codigo);
        f.post();
        PainelDados->setEnabled(false);
        ActConfirmar->setEnabled(true);
    }
    // The cursor moves to the next student even when the current row could not be marked, so the
    // teacher can type straight down the list.
    f.next();
}

// Asks, then writes; an incomplete write is told and its action stays on, so the
// lesson stays open with its marks and the same key sends what is missing.
TFrmDigitacaoPresenca::Escrita TFrmDigitacaoPresenca::escreve(QAction* acao, const char* pergunta,
                                                              Gravacao (LessonWriter::*escrita)()) {
    // Returns Parada when the key is off or the lesson is not released.
    if (!acao->isEnabled() || aLiberadoDig != 1)
        return Escrita::Parada;
    // The key goes off first, so a second press during the question or the write is ignored.
    acao->setEnabled(false);
    if (Dialogs::instance().question(kTitulo, pergunta)) {
        LessonWriter writer = escritor();
        Gravacao g;
        {
            // The busy text shows in LblSituacao only while the write runs.
            BusyIndicator espera(LblSituacao, "Gravando no servidor, aguarde...");
            g = (writer.*escrita)();
        }
        if (!g.completa()) {
            acao->setEnabled(true);
            Avisa(g.mensagem());
            return Escrita::Parada;
        }
        // entrega_ keeps the delivery for the status summary.
        entrega_ = g.entrega;
        return Escrita::Gravada;
    }
    return Escrita::NaoConfirmada;
}

void TFrmDigitacaoPresenca::ActConfirmarExecute() {
    // The grid stays on the student it was on: the write walks the whole sheet.
    DataSet& folha = dm_.Cds_DigitacaoPresenca;
    // The row number is 0 when the sheet is closed, and the restore below skips it.
    const int linha = folha.active() ? folha.recNo() : 0;
    const Escrita e = escreve(ActConfirmar, "Atenção, Confirma a Digitação ? ", &LessonWriter::save);
    // The summary walks the sheet, so it is built before the row is restored.
    const std::string resumo =
        e == Escrita::Gravada ? ResumoGravacao(folha, dataAberta_, germinadaAberta_, entrega_) : "";
    if (folha.active() && linha > 0 && linha <= folha.recordCount())
        folha.setRecNo(linha);
    // Both Gravada and NaoConfirmada continue past this point: the header reopens and delete, copy
    // and date change turn on. A declined question leaves the status line empty.
    if (e == Escrita::Parada)
        return;
    PainelDados->setEnabled(true);
    for (QAction* a : {ActExcluir, ActCopiarDia, ActAlterarData})
        a->setEnabled(true);
    mostraContadores();
    LblSituacao->setText(Q(resumo));
}

void TFrmDigitacaoPresenca::ActCancelarExecute() {
    // Drops the open lesson without writing, hides the date-change panel and returns to choosing.
    if (!ActCancelar->isEnabled())
        return;
    PainelTroca->hide();
    modoEscolha();
}

void TFrmDigitacaoPresenca::ActExcluirExecute() {
    if (!ActExcluir->isEnabled() || aLiberadoDig != 1)
        return;
    ActConfirmar->setEnabled(false);
    if (!Dialogs::instance().question(kTitulo, "Atenção, Confirma a Exclusão ? "))
        return;
    // A delete refused because of a REPOSIÇÃO keeps the lesson open; any other result returns to
    // choosing.
    if (escritor().remove() == Exclusao::RecusadaPorReposicao) {
        Avisa("Atenção, Dia não pode ser excluido já feito REPOSIÇÃO !!!...");
        return;
    }
    modoEscolha();
}

void TFrmDigitacaoPresenca::ActCopiarDiaExecute() {
    // Copying targets the next lesson number, so while the key is on the last number,
    // kUltimaGerminada, is refused. Only a Parada from escreve keeps the lesson open; a declined
    // question also returns to choosing.
    if (ActCopiarDia->isEnabled() && germinadaAberta_ >= kUltimaGerminada) {
        Avisa("Atenção, a aula " + std::to_string(kUltimaGerminada) +
              " é a última do dia: não há aula seguinte para copiar !!!...");
        return;
    }
    if (escreve(ActCopiarDia, "Atenção, Confirma a Cópia ? ", &LessonWriter::copy) == Escrita::Parada)
        return;
    mostraContadores();
    modoEscolha();
}

void TFrmDigitacaoPresenca::ActAlterarDataExecute() {
    // F7 still answers in a closed period, with the reason; otherwise it shows the panel for the
    // new date.
    if (aLiberadoDig != 1) {
        Avisa("Atenção, Bimestre já FECHADO !!!...");
        return;
    }
    PainelTroca->show();
    EditDATATROCA->clear();
    EditDATATROCA->setFocus();
}

void TFrmDigitacaoPresenca::ActMudarExecute() {
    // Works only while the date-change panel is shown.
    if (!PainelTroca->isVisible())
        return;
    const std::string texto = EditDATATROCA->text().toStdString();
    const auto novaData = DataDigitada(texto);
    if (!novaData) {
        Avisa(DataEmBranco(texto) ? std::string("Atenção, Campo em BRANCO !!!...")
                                  : MensagemDataInvalida(texto));
        EditDATATROCA->setFocus();
        return;
    }
    // When the target date already holds the same lesson number, the move is refused. Any other
    // outcome, including a closed sheet where move is never called, hides the panel and returns to
    // choosing.
    if (dm_.Cds_DigitacaoPresenca.active() && escritor().move(*novaData) == Mudanca::DestinoOcupado) {
        Avisa("Atenção, já existe a aula " + std::to_string(germinadaAberta_) + " lançada em " +
              novaData->dateText() + " !!!...");
        EditDATATROCA->setFocus();
        return;
    }
    PainelTroca->hide();
    modoEscolha();
}

void TFrmDigitacaoPresenca::ActSair1Execute() {
    // Closes the date panel without moving the lesson.
    PainelTroca->hide();
}

void TFrmDigitacaoPresenca::ActConteudoExecute() {
    if (!ActConteudo->isEnabled())
        return;
    // Opens the content form modally on the class typed in the header, the open period and the
    // open lesson date. toInt gives 0 for non-numeric text, which the content form handles like an
    // opening from the menu.
    TFrmConteudo conteudo(dm_, this);
    conteudo.aIDTURMA = Cabecalho->EditIDTURMA->text().toInt();
    conteudo.aBIMESTRE = aBimestre;
    conteudo.aDATAAULA = dataAberta_;
    conteudo.exec();
}

// Both print keys need the lesson's sheet; without it a period still open is told why.
bool TFrmDigitacaoPresenca::podeImprimir() {
    // For a closed sheet, the warning appears only when Cds_AvaliacaoDistribuidaTurma has a
    // current row with LANCADO 0. An open but empty sheet is refused without a message.
    DataSet& f = dm_.Cds_DigitacaoPresenca;
    if (!f.active()) {
        DataSet& av = dm_.Cds_AvaliacaoDistribuidaTurma;
        if (av.active() && !av.isEmpty() && av.FieldByName("LANCADO").asInteger() == 0)
            Avisa("Atenção, Fechar o lançamento para Imprimir o Diário !!!...");
        return false;
    }
    return !f.isEmpty();
}

// Takes the print data from the open lesson. The counters are passed as the fields show them, so
// they are empty when mostraContadores found nothing.
AulaImpressa TFrmDigitacaoPresenca::aulaImpressa() const {
    return AulaImpressa{aBimestre, dataAberta_, aLiberadoDig == 1, EditAULASPREVISTA->text().toStdString(),
                        EditAULASDADAS->text().toStdString()};
}

void TFrmDigitacaoPresenca::ActImpressaoDiarioExecute() {
    if (podeImprimir())
        ImprimeDiarioPresenca(dm_, ClassContext{Login(), Selecao()}, aulaImpressa(), this);
}

void TFrmDigitacaoPresenca::ActmpressaoLegendaExecute() {
    if (podeImprimir())
        ImprimeLegenda(dm_, ClassContext{Login(), Selecao()}, aulaImpressa(), this);
}

void TFrmDigitacaoPresenca::ActExportarCsvExecute() {
    if (!podeImprimir())
        return;
    const ClassContext ctx{Login(), Selecao()};
    // The four strings passed with arquivosCsv are the class, the subject, the period text and
    // "Frequência". The rows come from PlanilhaDaPresenca, which rereads the lesson's presences at
    // its end.
    ExportaPlanilha(this, kTitulo, arquivosCsv,
                    {QString("Turma %1").arg(ctx.selection.idTurma),
                     QString::fromStdString(ctx.selection.materia), Cabecalho->ComboBIMESTRE->currentText(),
                     "Frequência"},
                    PlanilhaDaPresenca(dm_, ctx, aulaImpressa()));
}

// For GuardedDialog, editing is marking mode, the same test as marcando.
bool TFrmDigitacaoPresenca::isEditing() const {
    return !PainelDados->isEnabled();
}

void TFrmDigitacaoPresenca::ActSairExecute() {
    // F10 exits through GuardedDialog's leave.
    leave();
}

} // namespace cadernal
