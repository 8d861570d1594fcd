#pragma once

#include <QString>

#include <functional>
#include <memory>

class QSettings;

namespace cadernal {

// What the login, the configuration screen and the main window take from the
// outside world; tests put a temporary folder and settings store in its place.
struct ProgramEnvironment {
    QString folder;                           // the executable's folder: CLIENTE.INI, school pictures,
                                              // the program update's files
    std::shared_ptr<QSettings> settings;      // the program's settings store (remembered user, server pair)
    std::function<QString()> machineIdentity; // this machine's identity for the single-login stamp
    std::function<void()> endProgram;         // ends the program
};

// The running program's: the executable's folder, the desktop settings store, the
// machine's identity and the end of the application's event loops.
ProgramEnvironment DefaultEnvironment();

} // namespace cadernal
