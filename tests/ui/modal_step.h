#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace cadernal::testing {

// Runs f on the modal dialog that the next step opens, once it is up.
inline void NoModal(std::function<void(QWidget*)> f) {
    QTimer::singleShot(0, [f] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            QApplication::setActiveWindow(w);
            if (QTest::qWaitForWindowActive(w))
                f(w);
            else
                ADD_FAILURE() << "the dialog never became active";
        }
    });
}

} // namespace cadernal::testing
