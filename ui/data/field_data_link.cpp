/*
 * Keeps one control and one field of a data source in step. The source's open, close, refresh,
 * scroll and post signals drop any pending text and show the field again; state and field changes
 * refresh only while nothing is pending. A user change enters modified(), which puts the dataset
 * in edit and marks it pending. writePending() then copies the control into the field on focus
 * loss, Enter or commit(). Three flags coordinate this: pending_ for unwritten text, writing_ to
 * ignore field signals caused by this link's own edit or write, and showing_ to ignore control
 * signals raised by show().
 */
#include "ui/data/field_data_link.h"

#include "dataset/data_set.h"
#include "ui/data/data_source.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace cadernal {

namespace {

// A field takes user changes only when its dataset is open, it is not calculated and its
// definition is not read-only.
bool CanModify(const Field& field) {
    return field.dataSet().active() && !field.calculated() && !field.def().readOnly;
}

} // namespace

FieldDataLink::FieldDataLink(QWidget* control, DataSource* source, std::string fieldName)
    : QObject(control), control_(control), source_(source), fieldName_(std::move(fieldName)) {
    // The filter sees the control's focus and key events before the control does; see eventFilter.
    control_->installEventFilter(this);
    connectSource();
}

FieldDataLink::~FieldDataLink() {
    // Undoes the attach made in connectSource.
    if (source_ != nullptr)
        source_->detach(this);
}

void FieldDataLink::setDataSource(DataSource* source) {
    if (source_ != nullptr) {
        source_->detach(this);
        // Cuts every connection from the old source, so its signals no longer reach reset or the
        // follow methods.
        disconnect(source_, nullptr, this, nullptr);
    }
    source_ = source;
    connectSource();
    // reset drops any text typed against the old source's field.
    reset();
}

void FieldDataLink::setDataField(std::string fieldName) {
    fieldName_ = std::move(fieldName);
    reset();
}

Field* FieldDataLink::field() const {
    return source_ != nullptr ? source_->field(fieldName_) : nullptr;
}

void FieldDataLink::connectSource() {
    if (source_ == nullptr)
        return;
    source_->attach(this);
    for (auto signal :
         {&DataSource::opened, &DataSource::closed, &DataSource::refreshed, &DataSource::scrolled})
        connect(source_, signal, this, &FieldDataLink::reset);
    connect(source_, &DataSource::posted, this, &FieldDataLink::reset);
    connect(source_, &DataSource::stateChanged, this, &FieldDataLink::followState);
    connect(source_, &DataSource::fieldChanged, this, &FieldDataLink::followField);
}

// Edit changes no values, and modified() itself enters edit while text is pending, so nothing is
// redrawn. Insert shows the new row's values unless the user is typing. Any other state drops the
// pending text.
void FieldDataLink::followState(DataSetState state) {
    if (state == DataSetState::Edit)
        return;
    if (state == DataSetState::Insert) {
        if (!pending_)
            refresh();
        return;
    }
    reset();
}

void FieldDataLink::followField(const Field* changed) {
    // Field changes fired by this link's own edit() or write() must neither clear pending_ nor
    // overwrite the control.
    if (writing_)
        return;
    // Code that sets this very field overrides what the user was typing; another
    // field may change what a calculated or looked-up field shows.
    if (changed == field())
        pending_ = false;
    if (!pending_)
        refresh();
}

void FieldDataLink::reset() {
    pending_ = false;
    refresh();
}

void FieldDataLink::refresh() {
    // The rollback sets showing_ back when show() returns or throws.
    const QScopedValueRollback guard(showing_, true);
    const Field* shown = field();
    show(shown != nullptr && shown->dataSet().active() ? shown : nullptr);
}

QString FieldDataLink::fieldText(const Field* field) const {
    if (field == nullptr)
        return {};
    // With the focus, the control shows the edit text; without it, the display text. refresh() on
    // focus in and out swaps them.
    return QString::fromStdString(control_->hasFocus() ? field->editText() : field->text());
}

void FieldDataLink::modified() {
    if (showing_)
        return;
    Field* bound = field();
    // A field that cannot change gets its stored value shown again, which undoes the keystroke.
    if (bound == nullptr || !CanModify(*bound)) {
        reset();
        return;
    }
    pending_ = true;
    try {
        // Defaults a new row receives must not take the place of what is being typed.
        const QScopedValueRollback guard(writing_, true);
        bound->dataSet().edit();
    } catch (const std::exception& error) {
        // A refused edit() (for example, a read-only dataset state) undoes the keystroke and is
        // reported at once.
        reset();
        ReportDataError(error.what());
    }
}

bool FieldDataLink::writePending(std::string* error) {
    if (!pending_)
        return true;
    Field* bound = field();
    if (bound == nullptr) {
        // With no field to write into, the pending text is dropped and the call counts as a
        // success.
        pending_ = false;
        return true;
    }
    try {
        const QScopedValueRollback guard(writing_, true);
        // Both edit() and write() run with writing_ set, so their field-change signals do not
        // clear pending_ or redraw mid-write. On a throw, pending_ stays true and the control
        // keeps the refused text.
        bound->dataSet().edit();
        write(*bound);
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    // Shows the field as stored after the write, which may differ from what was typed.
    reset();
    return true;
}

bool FieldDataLink::commit() {
    std::string error;
    if (writePending(&error))
        return true;
    ReportDataError(error);
    // Focus goes back to the control so that the refused text can be corrected.
    control_->setFocus();
    return false;
}

bool FieldDataLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched != control_)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // Pending text stays in the control; otherwise the edit text replaces the display text.
        if (!pending_)
            refresh();
        break;
    case QEvent::FocusOut: {
        // The write happens now, before whatever took the focus moves the cursor;
        // the box and the focus going back wait until the focus change is over.
        std::string error;
        if (!writePending(&error)) {
            // The error is copied into the lambda because the local goes out of scope. Running
            // after the focus change keeps this focus-out from re-entering.
            QTimer::singleShot(0, this, [this, error] {
                ReportDataError(error);
                control_->setFocus();
            });
        } else {
            // The focus has gone, so the display text replaces the edit text.
            refresh();
        }
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A successful commit answers false, so the control still sees Enter (for example, to move
        // on). A refused one consumes the key, and the focus stays.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && writesOnEnter())
            return !commit();
        // Esc with pending text is consumed here. Without pending text it reaches the control,
        // which may use it for navigation.
        if (key == Qt::Key_Escape && pending_) {
            reset();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace cadernal
