#pragma once

#include "report/band.h"
#include "report/label.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace cadernal {

// The names a diary gives its footer's printables.
struct NomesDoRodape {
    QString rotuloAno, ano;               // "Ano Letivo:" and the year
    QString rotuloTurma, turma;           // "Turma:" and the class
    QString rotuloDisciplina, disciplina; // "Disc.:" and the subject
    QString obs;                          // "Obs: PARA O CONSELHO DE CLASSE"
    QString encerramento;                 // the closing caption, QrDataEncerramento
    QString linhaAssinatura, assinatura;  // the signature rule and "Assinatura do Professor"
    QString data;                         // the signature's date, QrDataEncerramento1
};

// Where a diary puts its footer, in mm from the corner of the row that carries it.
struct DesenhoDoRodape {
    QPointF detalhes{}; // "Ano Letivo:"; "Turma:" and "Disc.:" follow under it
    double passo = 4;   // from one of those lines to the next
    double rotulo = 20; // their captions' width; the values follow
    double valor = 49;  // the values' width
    double linhaY = 20; // the line of the observation, the closing caption and the signature
    double obsX = 0, obsLargura = 50;
    double encerramentoX = 51, encerramentoLargura = 48;
    double assinaturaX = 100, assinaturaLargura = 48;
    QRectF data{};                                 // the date's box
    QString textoData = "Data: ____/ ____/ _____"; // the date's caption until the caller sets it
    double pontos = 7;                             // text size
};

// The footer every printed diary puts under the row that closes its list: the class's details
// (year, class, subject), the note for the class council, the closing caption, the teacher's
// signature and its date. Added to the detail band once; shown only on the rows that close a
// list.
class RodapeDoDiario {
public:
    RodapeDoDiario(report::Band& linha, const NomesDoRodape& nomes, const DesenhoDoRodape& desenho);

    // The details' values of this run.
    void preenche(const QString& ano, const QString& turma, const QString& disciplina);
    // Shows the footer on the row about to print, or hides it.
    void mostra(bool naLinha);

private:
    std::vector<report::Printable*> itens_; // everything the footer prints
    report::Label* ano_ = nullptr;
    report::Label* turma_ = nullptr;
    report::Label* disciplina_ = nullptr;
};

} // namespace cadernal
