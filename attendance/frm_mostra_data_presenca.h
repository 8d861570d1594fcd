#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace cadernal {

class DBGrid;
class DataSource;
class TDM;

// The lessons list: the period's lesson-date records (Cds_PresencaData) with their
// done, missed and substituted flags and their count. It opens on the first lesson
// not yet done (the last one when all are); the record it is left on is the lesson
// the attendance screen takes.
class TFrmMostraDataPresenca : public QDialog {
    Q_OBJECT
public:
    TFrmMostraDataPresenca(TDM& dm, QWidget* owner);

    DBGrid* DbGrade = nullptr;      // the lesson-date records
    QLabel* LblTotal = nullptr;     // the number of records after "Total de Aulas:"
    QPushButton* BitSair = nullptr; // "F10-&Sair"

private:
    DataSource* DataSource1 = nullptr; // over Cds_PresencaData
};

} // namespace cadernal
