#pragma once

#include "ui/focus_control.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace cadernal {

// The program's input controls. The data-bound kinds behave as the plain ones
// until a data binding is attached to them.

// Edit box.
class TEdit : public FocusControl<QLineEdit> {
    Q_OBJECT
public:
    using FocusControl::FocusControl;
};

// Drop-down list.
class TComboBox : public FocusControl<QComboBox> {
    Q_OBJECT
public:
    using FocusControl::FocusControl;
};

// Edit box bound to a dataset field.
class TDBEdit : public FocusControl<QLineEdit> {
    Q_OBJECT
public:
    using FocusControl::FocusControl;
};

// Drop-down whose chosen text is a dataset field's value.
class TDBComboBox : public FocusControl<QComboBox> {
    Q_OBJECT
public:
    using FocusControl::FocusControl;
};

// Drop-down that shows one field of a look-up dataset and stores its key.
class TDBLookupComboBox : public FocusControl<QComboBox> {
    Q_OBJECT
public:
    using FocusControl::FocusControl;
};

// Multi-line text bound to a dataset field; Enter stays a line break.
class TDBMemo : public FocusControl<QPlainTextEdit, EnterNavigation::KeepsEnter> {
    Q_OBJECT
public:
    using FocusControl::FocusControl;
};

} // namespace cadernal
