#pragma once

#include <QByteArray>
#include <QString>

namespace cadernal {

// Where this machine's identity is read from: the system's machine id file first,
// then the identity of the file system holding the root folder.
struct MachineIdentitySources {
    QString machineIdFile = QStringLiteral("/etc/machine-id"); // one stable id a machine
    QString rootFolder = QStringLiteral("/");                  // its file system's id is the fallback
};

// This machine's identity as 8 upper-case hexadecimal digits (the single-login
// stamp's SERIALHD); an empty text when no source answers.
QString MachineIdentity(const MachineIdentitySources& sources = {});

// Reduces an identifier of any length to 8 upper-case hexadecimal digits.
QString ReduceToSerial(const QByteArray& identifier);

} // namespace cadernal
