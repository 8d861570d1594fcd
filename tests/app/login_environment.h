#pragma once

#include "app/program_environment.h"
#include "tests/support/live_school.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace cadernal::testing {

// The login's outside world in a temporary folder: CLIENTE.INI, a settings store
// file, this machine's identity "FFEE0011" (teacher 101's stamp in the small school)
// and a count of the times the program was ended.
struct LoginEnvironment {
    QTemporaryDir folder;
    std::shared_ptr<QSettings> settings =
        std::make_shared<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat);
    QString identity = QStringLiteral("FFEE0011");
    int ended = 0;

    ProgramEnvironment ambiente();
    QString iniPath() const { return folder.filePath("CLIENTE.INI"); }
    void writeIni(const QByteArray& content) const;
    QByteArray readIni() const;
    // CLIENTE.INI with only the secondary host and the port of the live server.
    void pointIniAt(const LiveSchool& live) const;
};

// Acts on a dialog as soon as it is shown (also inside a modal loop); the actions
// still pending when it goes away are dropped.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Runs `act` once, on the next shown window with this object name.
    void whenShown(const QString& objectName, std::function<void(QWidget*)> act);
    // How many queued actions have not run yet.
    int pending() const { return static_cast<int>(steps_.size()); }

private:
    struct Step {
        QString objectName;                // the window to wait for
        std::function<void(QWidget*)> act; // what to do with it
    };
    void poll();

    QTimer timer_;            // polls for the windows while steps are pending
    std::vector<Step> steps_; // in the order they were queued
};

// Types each text into the focused box followed by Enter, as a teacher does, then walks
// on with Enter to the login's "Conectar" and presses it with the space bar.
void TypeAndConnect(const QStringList& boxes);

// The single-login stamp of a teacher as stored in the school database.
struct Stamp {
    std::optional<int> logado;         // LOGADO
    std::optional<std::string> data;   // DATALOGADO
    std::optional<std::string> hora;   // HORALOGADO
    std::optional<std::string> serial; // SERIALHD
};
Stamp StampOf(const std::string& databasePath, int teacher);

} // namespace cadernal::testing
