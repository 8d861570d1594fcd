#pragma once

#include "classroom/opening_dialog.h"

class QAction;
class QFrame;
class QLabel;

namespace cadernal {

class DataSource;
class DBGrid;
class TDBMemo;
class TDM;

// "Mensagem para Professor(a)": the school office's messages to the logged teacher,
// the state of each and the teacher's answer. Reading until F2 opens the answer of
// an open message; answering until F3 saves it to the server or F5 drops it.
class TFrmMensagemProf : public OpeningDialog {
    Q_OBJECT
public:
    TFrmMensagemProf(TDM& dm, QWidget* owner = nullptr);

    DBGrid* DbGradeMensagem;    // the messages: date, time and the three flags
    QLabel* DBTextDATA;         // date the message was sent
    QLabel* DBTextHORA;         // time the message was sent
    QLabel* DBTextANO;          // school year
    QLabel* ImagemVisto;        // shown once the teacher has answered
    TDBMemo* DbAssunto;         // the message text, read only
    QFrame* PainelResposta;     // the answer controls, enabled only while answering
    TDBMemo* DbResposta;        // the teacher's answer
    QLabel* DBText1;            // date of the answer
    QLabel* DBText2;            // time of the answer
    QLabel* ImagemRS;           // resolved
    QLabel* ImagemRN;           // not resolved
    QLabel* ImagemFS;           // closed
    QLabel* ImagemFN;           // not closed
    QAction* ActResponder;      // F2
    QAction* ActGravarResposta; // F3
    QAction* ActCancelar;       // F5
    QAction* ActSair;           // F10

    void ActResponderExecute();
    void ActGravarRespostaExecute();
    void ActCancelarExecute();

public Q_SLOTS:
    // Leaving is refused while a message is being answered.
    void reject() override;

protected:
    void FormShow() override;

private:
    void MostraEstado();
    void Lendo(bool lendo);
    bool Editando() const;
    QWidget* montaMensagem();
    QWidget* montaResposta();

    TDM& dm_;                 // the data module holding Cds_MensagemProf
    DataSource* DataMensagem; // binds the controls to Cds_MensagemProf
};

} // namespace cadernal
