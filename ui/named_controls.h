#pragma once

#include "ui/input_controls.h"

#include <QKeyEvent>
#include <QLabel>

#include <functional>

namespace cadernal {

// Screens find their controls by object name (tests and the focus order alike); these make
// a control with its name in one line.

inline TEdit* NamedEdit(const QString& name, QWidget* parent, bool readOnly = false) {
    auto* edit = new TEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

inline QLabel* NamedLabel(const QString& name, QWidget* parent, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

inline TComboBox* NamedCombo(const QString& name, QWidget* parent) {
    auto* combo = new TComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

// Enter in the control runs `f` instead of moving to the next control.
template <class Control> void OnEnter(Control* control, std::function<void()> f) {
    control->setKeyHandler([f = std::move(f)](QKeyEvent* key) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            key->accept();
            f();
        }
    });
}

} // namespace cadernal
