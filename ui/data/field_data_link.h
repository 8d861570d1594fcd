#pragma once

#include "ui/data/data_source.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class QWidget;

namespace cadernal {

class DataSet;
class Field;

// Binds one control to a field through a data source. The control shows the
// current row's field (the edit text while it has the focus, the display text
// otherwise) and follows scrolls, posts, cancels and changes of the field.
//
// When it writes: the first change the user makes puts the dataset in edit (an
// empty dataset inserts); the text stays pending in the control and is written
// with the field's setText when the user leaves the control, presses Enter, or the
// screen posts through DataSource::post (or calls updateRecord). A refused text
// is shown in an error box and the focus goes back to the control.
// When it posts: never itself. The screen posts, or the dataset posts the written
// row when its cursor moves (a click on a grid first takes the focus from the
// control, which writes). A dataset posted, cancelled or moved by code while text
// is still pending shows the stored row again and the pending text is dropped.
// Esc drops pending text; without pending text it is the control's own key.
class FieldDataLink : public QObject {
    Q_OBJECT
public:
    FieldDataLink(QWidget* control, DataSource* source, std::string fieldName);
    ~FieldDataLink() override;
    FieldDataLink(const FieldDataLink&) = delete;
    FieldDataLink& operator=(const FieldDataLink&) = delete;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    void setDataField(std::string fieldName);
    const std::string& dataField() const { return fieldName_; }
    // The bound field, or nullptr when the source has no dataset or no such field.
    Field* field() const;
    QWidget* control() const { return control_; }

    // The control holds a change not yet written into the field.
    bool pending() const { return pending_; }
    // Writes the pending change; a refusal is shown and answers false.
    bool commit();
    // Drops the pending change and shows the field again.
    void reset();

protected:
    // Called by the control's change signal: puts the dataset in edit and keeps the
    // change pending, or takes it back when the field cannot be changed.
    void modified();
    // Shows the field (nullptr: no field, or its dataset is closed).
    virtual void show(const Field* field) = 0;
    // Writes the control's content into the field.
    virtual void write(Field& field) = 0;
    // Whether Enter writes (the memo keeps Enter as a line break).
    virtual bool writesOnEnter() const { return true; }
    // The field's text as the control shows it now: edit text while focused.
    QString fieldText(const Field* field) const;
    // True while show() runs, so that the control's change signals are not the user's.
    bool showing() const { return showing_; }
    // Shows the field again (after the choices of a list changed).
    void refresh();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool writePending(std::string* error);
    void connectSource();
    void followField(const Field* changed);
    void followState(DataSetState state);

    QWidget* control_;            // the bound control (this link's parent)
    QPointer<DataSource> source_; // where the field is taken from
    std::string fieldName_;       // the bound field's name
    bool pending_ = false;        // a change typed and not yet written
    bool writing_ = false;        // inside write(): the field change is our own
    bool showing_ = false;        // inside show(): the control's changes are not the user's
};

} // namespace cadernal
