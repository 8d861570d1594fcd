#pragma once

#include "ui/colours.h"
#include "ui/focus_highlight.h"
#include "ui/focus_navigation.h"

#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>

#include <functional>

namespace cadernal {

// Whether Enter and Esc move the focus (edits and lists) or stay the control's own
// keys (the memo, where Enter is a line break).
enum class EnterNavigation { Moves, KeepsEnter };

// A screen's own key handler for a control; once set, Enter and Esc are no longer
// navigation for that control.
using KeyHandler = std::function<void(QKeyEvent*)>;

// Adds the input controls' shared behaviour to a Qt widget: light yellow with black
// text while focused (one control at a time), the previous colours back on leave, and
// Enter/Esc moving to the next/previous control unless the screen set its own key handler.
template <class Base, EnterNavigation Navigation = EnterNavigation::Moves> class FocusControl : public Base {
public:
    using Base::Base;

    ~FocusControl() override { FocusHighlight::release(this); }

    // The control's own colours: shown now, or after the focus leaves when it has it.
    // Screens recolour input controls through this, never the palette or a style
    // sheet, which would hide the focus colours.
    void setColours(const ControlColours& colours) {
        if (showsFocus_) {
            FCorAnterior = colours.background;
            FCorAnteriorTexto = colours.text;
        } else {
            colours.applyTo(this);
        }
    }

    // Whether the control shows the focus colours.
    bool showsFocus() const { return showsFocus_; }

    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

    // Plain black text.
    void setFonte() { setFontAndColour(false, Cores::Texto); }
    // Bold italic text in the given colour.
    void setFonte(const QColor& Cor) { setFontAndColour(true, Cor); }

    QColor FCorAnterior;      // background before the control took the focus
    QColor FCorAnteriorTexto; // text colour before the control took the focus

protected:
    void focusInEvent(QFocusEvent* event) override {
        Base::focusInEvent(event);
        // A second focus-in without a leave in between keeps the colours saved first.
        if (!showsFocus_) {
            const ControlColours before = ControlColours::of(this);
            FCorAnterior = before.background;
            FCorAnteriorTexto = before.text;
            showsFocus_ = true;
        }
        ControlColours{Cores::Foco, Cores::Texto}.applyTo(this);
        FocusHighlight::take(this, [this] { restoreColours(); });
    }

    void focusOutEvent(QFocusEvent* event) override {
        Base::focusOutEvent(event);
        restoreColours();
    }

    void keyPressEvent(QKeyEvent* event) override {
        Base::keyPressEvent(event);
        if (keyHandler_) {
            keyHandler_(event);
            return;
        }
        if constexpr (Navigation == EnterNavigation::Moves) {
            const int key = event->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                event->accept();
                MoveFocus(this, key != Qt::Key_Escape);
            }
        }
    }

private:
    void restoreColours() {
        if (!showsFocus_)
            return;
        showsFocus_ = false;
        ControlColours{FCorAnterior, FCorAnteriorTexto}.applyTo(this);
        FocusHighlight::release(this);
    }

    void setFontAndColour(bool emphasised, const QColor& colour) {
        QFont font = this->font();
        font.setBold(emphasised);
        font.setItalic(emphasised);
        this->setFont(font);
        // Shown at once, focused or not, and kept after the focus leaves.
        ControlColours colours = ControlColours::of(this);
        colours.text = colour;
        colours.applyTo(this);
        if (showsFocus_)
            FCorAnteriorTexto = colour;
    }

    KeyHandler keyHandler_;   // the screen's own key handler, if any
    bool showsFocus_ = false; // the focus colours are on, FCorAnterior* hold the own ones
};

} // namespace cadernal
