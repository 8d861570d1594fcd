#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace cadernal::testing {

// Runs f on the dialog once it is the active window, so that its shortcut keys reach it.
inline void QuandoAtiva(QWidget* w, const std::function<void(QWidget*)>& f) {
    QApplication::setActiveWindow(w);
    if (QTest::qWaitForWindowActive(w))
        f(w);
    else
        ADD_FAILURE() << "the dialog never became active";
}

// Runs f on the modal dialog that the next step opens, once it is up.
inline void NoModal(std::function<void(QWidget*)> f) {
    QTimer::singleShot(0, [f] {
        if (QWidget* w = QApplication::activeModalWidget())
            QuandoAtiva(w, f);
    });
}

// Runs f once on the modal dialog when `pronta` says it finished opening: a screen that waits on
// the server while it opens runs the event loop before its own (timers fire inside its opening).
inline void QuandoPronta(std::function<bool(QWidget*)> pronta, std::function<void(QWidget*)> f) {
    auto* espera = new QTimer;
    QObject::connect(espera, &QTimer::timeout, [espera, pronta, f] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !pronta(w))
            return;
        espera->stop();
        espera->deleteLater();
        QuandoAtiva(w, f);
    });
    espera->start(10);
}

} // namespace cadernal::testing
