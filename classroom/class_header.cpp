/*
 * Builds the class header widget and drives the choice of a class. The constructor lays out the
 * class field, the picker button, the labels and the period list in a grid whose rows depend on
 * HeaderKind, then wires Enter, the button and focus changes. eventFilter turns the teacher's
 * focus changes on the class field and the period list into signals or a call to chooseClass,
 * except while choosing_ marks the picker as open. chooseClass runs the subject picker modally and
 * then loadClass. loadClass reads the shared class selection, fetches the subject and lesson rows,
 * fills the labels and rebuilds the period list before it emits classLoaded.
 */
#include "classroom/class_header.h"

#include "classroom/period_rules.h"
#include "classroom/subject_picker.h"
#include "ui/dialogs.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "server/login_context.h"
#include "server/tdm.h"

namespace cadernal {

namespace {

// Creates an empty label owned by parent, with an object name so it can be looked up by name.
QLabel* NamedLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Casts without checking the type, so only FocusIn or FocusOut events may be passed, as
// eventFilter ensures. PopupFocusReason and ActiveWindowFocusReason are not in the list, so focus
// taken by a popup or another window runs no rule.
bool IsTeachersFocusChange(QEvent* event) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason;
}

ClassHeader::ClassHeader(TDM& dm, QWidget* parent, HeaderKind kind) : QWidget(parent), dm_(dm), kind_(kind) {
    setObjectName("ClassHeader");
    EditIDTURMA = new TEdit(this);
    EditIDTURMA->setObjectName("EditIDTURMA");
    BitBtn4 = new QToolButton(this);
    BitBtn4->setObjectName("BitBtn4");
    BitBtn4->setText("...");
    BitBtn4->setFocusPolicy(Qt::NoFocus);
    LabelPROF1 = NamedLabel("LabelPROF1", this);
    LabelSERIE = NamedLabel("LabelSERIE", this);
    // Evaluation and Stub show the note type beside the subject; this flag decides both that label
    // and how row 2 is split.
    const bool tipoDeNota = kind == HeaderKind::Evaluation || kind == HeaderKind::Stub;
    // The course label's object name depends on the kind ("LabelCURSO" or "LabelCurso"), so a
    // screen that looks it up by name must use its own kind's spelling.
    LabelCURSO = NamedLabel(tipoDeNota ? "LabelCURSO" : "LabelCurso", this);
    LblMateria = NamedLabel("LblMateria", this);
    ComboBIMESTRE = new TComboBox(this);
    ComboBIMESTRE->setObjectName("ComboBIMESTRE");
    // The grid becomes this widget's layout. Rows 0 to 2 hold the class, the series and course,
    // and the subject; row 3 holds the period list when it is shown.
    Grade = new QGridLayout(this);
    auto* turma = new QLabel("&Turma:", this);
    turma->setBuddy(EditIDTURMA);
    Grade->addWidget(turma, 0, 0);
    Grade->addWidget(EditIDTURMA, 0, 1);
    Grade->addWidget(BitBtn4, 0, 2);
    Grade->addWidget(new QLabel("Professor(a):", this), 0, 3);
    Grade->addWidget(LabelPROF1, 0, 4);
    Grade->addWidget(new QLabel("Série:", this), 1, 0);
    Grade->addWidget(LabelSERIE, 1, 1, 1, 2);
    Grade->addWidget(new QLabel("Curso:", this), 1, 3);
    Grade->addWidget(LabelCURSO, 1, 4);
    Grade->addWidget(new QLabel("Matéria:", this), 2, 0);
    if (tipoDeNota) {
        LblTIPONOTA = NamedLabel("LblTIPONOTA", this);
        Grade->addWidget(LblMateria, 2, 1, 1, 2);
        Grade->addWidget(new QLabel("Tipo de Nota:", this), 2, 3);
        Grade->addWidget(LblTIPONOTA, 2, 4);
    } else {
        // Without the note type, the subject label spans columns 1 to 4 of row 2.
        Grade->addWidget(LblMateria, 2, 1, 1, 4);
    }
    if (kind == HeaderKind::Chosen) {
        // Nothing to choose here: the class comes from the screen that opened this one.
        EditIDTURMA->setReadOnly(true);
        EditIDTURMA->setFocusPolicy(Qt::NoFocus);
        BitBtn4->hide();
        ComboBIMESTRE->hide();
        // Returning here skips the event filters and the button's connection, so this kind emits
        // nothing from focus changes or clicks.
        return;
    }
    // Stub hides the period list, but the filter is still installed on it below.
    if (kind == HeaderKind::Stub)
        ComboBIMESTRE->hide();
    else {
        Grade->addWidget(new QLabel("Bimestre:", this), 3, 0);
        Grade->addWidget(ComboBIMESTRE, 3, 1, 1, 2);
    }
    if (kind == HeaderKind::Attendance) {
        LblPeridoBimestre = NamedLabel("LblPeridoBimestre", this);
        Grade->addWidget(new QLabel("Período:", this), 3, 3);
        Grade->addWidget(LblPeridoBimestre, 3, 4);
    }
    // Both filters send focus changes to eventFilter, which then applies the rules for this
    // header's kind_.
    EditIDTURMA->installEventFilter(this);
    ComboBIMESTRE->installEventFilter(this);
    if (tipoDeNota) {
        // In Evaluation and Stub, Enter or Return in the class field and the button ask the screen
        // for its own picker through classRequested (see connectPicker) instead of running
        // chooseClass here.
        EditIDTURMA->setKeyHandler([this](QKeyEvent* key) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                Q_EMIT classRequested();
        });
        connect(BitBtn4, &QToolButton::clicked, this, &ClassHeader::classRequested);
    } else {
        connect(BitBtn4, &QToolButton::clicked, this, [this] { chooseClass(); });
    }
}

bool ClassHeader::eventFilter(QObject* watched, QEvent* event) {
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    // Any event other than a teacher-made focus in or out, and any focus change while the picker
    // is open, goes straight to the base filter. Example: tabbing out of the class field runs
    // chooseClass in Attendance, emits classRequested in Stub and does nothing in Evaluation.
    if (choosing_ || (!in && !out) || !IsTeachersFocusChange(event))
        return QWidget::eventFilter(watched, event);
    if (watched == EditIDTURMA && in)
        Q_EMIT classEntered();
    else if (watched == EditIDTURMA && out && kind_ == HeaderKind::Attendance)
        chooseClass();
    else if (watched == EditIDTURMA && out && kind_ == HeaderKind::Stub)
        Q_EMIT classRequested();
    else if (watched == ComboBIMESTRE && in)
        Q_EMIT periodEntered();
    else if (watched == ComboBIMESTRE && out && !ComboBIMESTRE->currentText().isEmpty())
        Q_EMIT periodLeft();
    // Events are never consumed here, so the watched widget still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

void ClassHeader::clear() {
    EditIDTURMA->clear();
    // LblPeridoBimestre and LblTIPONOTA exist only for some kinds, which is why each label is
    // checked for null.
    for (QLabel* label : {LabelPROF1, LabelSERIE, LabelCURSO, LblMateria, LblPeridoBimestre, LblTIPONOTA})
        if (label)
            label->clear();
    ComboBIMESTRE->clear();
}

void ClassHeader::showSelection() {
    const ClassSelection& s = Selecao();
    // Reads the shared selection and the login's teacher name; it fetches nothing and leaves the
    // period list unchanged.
    LabelPROF1->setText(QString::fromStdString(Login().nomeProfessor));
    LabelSERIE->setText(QString::fromStdString(s.serie));
    LabelCURSO->setText(QString::fromStdString(s.curso));
    LblMateria->setText(QString::fromStdString(s.materia));
    EditIDTURMA->setText(QString::number(s.idTurma));
}

bool ClassHeader::chooseClass() {
    // choosing_ stays true for the whole modal run, so eventFilter ignores the focus moves the
    // dialog causes. The picker is destroyed at the end of the block, before the flag is cleared.
    // Its result is not read: loadClass judges from the selection whether a class was chosen.
    choosing_ = true;
    {
        TFrmMateriaProfessorP picker(dm_, window());
        picker.exec();
    }
    choosing_ = false;
    return loadClass();
}

bool ClassHeader::loadClass() {
    const ClassSelection& s = Selecao();
    // An idTurma below 1 means no class is chosen. The field is emptied and focused again, nothing
    // is fetched and classLoaded is not emitted.
    if (s.idTurma < 1) {
        Dialogs::instance().warning(window()->windowTitle(), "Atenção, Turma não Encontrada !!!...");
        EditIDTURMA->clear();
        EditIDTURMA->setFocus();
        return false;
    }
    const LoginContext& l = Login();
    DataSet& m = dm_.Cds_MateriaProfessorP;
    // The subject list is fetched only when its dataset is not open yet; the class's lessons are
    // fetched on every load, and both go through fetchTogether.
    dm_.fetchTogether([&] {
        if (!m.active())
            dm_.Cds_Dados_MateriasdoProfessorP(l.idEmpresa, l.idExercicio, l.idProfessor);
        dm_.Cds_Dados_AulasTurma(l.idEmpresa, l.idExercicio, s.idTurma);
    });
    // Places the subject dataset on the chosen class and subject; closesBySemester and noteType
    // read the row it lands on.
    m.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)});
    showSelection();
    ComboBIMESTRE->clear();
    // Example: quantBim 4 with FECHAMENTO_SEMESTRAL 1 gives six items, with the semesters after
    // the 2nd and 4th bimesters. A quantBim outside 1 to 4 gives an empty list and index -1.
    for (const std::string& item : ListaPeriodos(s.quantBim, closesBySemester()))
        ComboBIMESTRE->addItem(QString::fromStdString(item));
    ComboBIMESTRE->setCurrentIndex(ComboBIMESTRE->count() > 0 ? 0 : -1);
    // setFocus uses Qt::OtherFocusReason, which IsTeachersFocusChange counts, so the filter treats
    // this move like one the teacher made.
    ComboBIMESTRE->setFocus();
    Q_EMIT classLoaded();
    return true;
}

std::string ClassHeader::periodCode() const {
    // Maps the shown item back to its code; an empty list gives empty text and so an empty code.
    return cadernal::CodigoPeriodo(ComboBIMESTRE->currentText().toStdString());
}

bool ClassHeader::closesBySemester() const {
    const DataSet& m = dm_.Cds_MateriaProfessorP;
    // False when no subject row is loaded; otherwise only the value 1 means the subject closes by
    // semester.
    return m.active() && !m.isEmpty() && m.FieldByName("FECHAMENTO_SEMESTRAL").asInteger() == 1;
}

std::string ClassHeader::noteType() const {
    const DataSet& m = dm_.Cds_MateriaProfessorP;
    return m.active() && !m.isEmpty() ? m.FieldByName("PONCON").asString() : std::string();
}

// Each call adds new connections, so calling it twice for the same header makes one request
// trigger the action twice.
void ClassHeader::connectPicker(QAction* picker, QObject* screen, std::function<void()> clearSheet) {
    connect(this, &ClassHeader::classRequested, picker, &QAction::trigger);
    // The connection ends when screen is destroyed; the lambda keeps its own moved copy of
    // clearSheet.
    connect(this, &ClassHeader::classEntered, screen, [this, clearSheet = std::move(clearSheet)] {
        EditIDTURMA->clear();
        clearSheet();
    });
}

} // namespace cadernal
