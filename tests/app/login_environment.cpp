/*
 * Implements the login tests' helpers: the environment's hooks, reading and writing CLIENTE.INI, a
 * timer-driven script that acts on windows as they appear, a keyboard walk to Conectar, and a
 * read-only lookup of a teacher's stamp row in the school's SQLite database. ModalScript queues
 * steps and polls every few milliseconds until the queue is empty; each step runs on the first
 * visible top-level window with its object name. StampOf reports gtest failures instead of
 * throwing, and returns an empty stamp when the database or the row is missing.
 */
#include "tests/app/login_environment.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace cadernal::testing {

ProgramEnvironment LoginEnvironment::ambiente() {
    // The lambdas capture this: identity is read at call time and ends count into this object, so
    // the environment must outlive what it returns.
    return {folder.path(), settings, [this] { return identity; }, [this] { ++ended; }};
}

void LoginEnvironment::writeIni(const QByteArray& content) const {
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The QFile closes at scope end, so the content is on disk when writeIni returns; a failed
    // open returns early through ASSERT.
    file.write(content);
}

QByteArray LoginEnvironment::readIni() const {
    QFile file(iniPath());
    // A missing or unreadable file yields an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void LoginEnvironment::pointIniAt(const LiveSchool& live) const {
    writeIni("[Config]\r\nHost Client1=127.0.0.1\r\nPorta de Comunicacao=" + QByteArray::number(live.port()) +
             "\r\n");
}

ModalScript::ModalScript() {
    // Polling runs from the event loop, so it also fires inside a dialog's exec() loop.
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
}

ModalScript::~ModalScript() = default;

void ModalScript::whenShown(const QString& objectName, std::function<void(QWidget*)> act) {
    steps_.push_back({objectName, std::move(act)});
    // Each queued step (re)starts the timer; poll stops it once the queue is empty.
    timer_.start();
}

void ModalScript::poll() {
    if (steps_.empty()) {
        timer_.stop();
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Only the front step is matched, so steps run in queue order and a window for a later
        // step waits its turn.
        if (window->objectName() == steps_.front().objectName && window->isVisible()) {
            // The step is copied and removed before it runs, so an act that opens a nested loop or
            // queues more steps cannot see it run twice.
            const Step step = steps_.front();
            steps_.erase(steps_.begin());
            step.act(window);
            return;
        }
    }
}

void TypeAndConnect(const QStringList& boxes) {
    for (const QString& text : boxes) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // At most eight extra Enters; the assertion below fails if Conectar was not reached.
    for (int step = 0; step < 8 && QApplication::focusWidget()->objectName() != "BitBtn1"; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "BitBtn1");
    // Space presses the focused push button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
}

Stamp StampOf(const std::string& databasePath, int teacher) {
    Stamp stamp;
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can leave a handle even when it fails, so it is closed before returning.
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << databasePath;
        return stamp;
    }
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT LOGADO, DATALOGADO, HORALOGADO, SERIALHD FROM professor WHERE ID_PESSOA = ?",
                       -1, &query, nullptr);
    sqlite3_bind_int(query, 1, teacher);
    if (sqlite3_step(query) == SQLITE_ROW) {
        // A SQL NULL becomes nullopt, keeping it distinct from an empty string.
        const auto text = [&](int column) -> std::optional<std::string> {
            if (sqlite3_column_type(query, column) == SQLITE_NULL)
                return std::nullopt;
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, column)));
        };
        // A NULL LOGADO leaves logado unset instead of reading it as 0.
        if (sqlite3_column_type(query, 0) != SQLITE_NULL)
            stamp.logado = sqlite3_column_int(query, 0);
        stamp.data = text(1);
        stamp.hora = text(2);
        stamp.serial = text(3);
    } else {
        ADD_FAILURE() << "no stamp row for teacher " << teacher;
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return stamp;
}

} // namespace cadernal::testing
