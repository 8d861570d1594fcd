#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace cadernal::testing {

// Points QSettings at a folder of this test process alone, removed when it ends. Each test runs
// as a process of its own, several at once: a shared settings file let one test's setting vanish
// under another's export.
inline void UseOwnSettings() {
    static const QTemporaryDir folder;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QCoreApplication::setOrganizationName("CadernalTeste");
}

} // namespace cadernal::testing
