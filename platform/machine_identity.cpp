/*
 * Derives an 8-digit machine serial from the machine id file, or from the root file system's id
 * when that file gives nothing. Both sources go through the same SHA-256 reduction.
 */
#include "platform/machine_identity.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/statvfs.h>

namespace cadernal {

QString ReduceToSerial(const QByteArray& identifier) {
    // The first 4 bytes of the digest, written as hex, give the 8 digits.
    return QString::fromLatin1(
               QCryptographicHash::hash(identifier, QCryptographicHash::Sha256).left(4).toHex())
        .toUpper();
}

QString MachineIdentity(const MachineIdentitySources& sources) {
    QFile file(sources.machineIdFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray id = file.readAll().trimmed();
        if (!id.isEmpty())
            return ReduceToSerial(id);
    }
    struct statvfs root {};
    if (statvfs(QFile::encodeName(sources.rootFolder).constData(), &root) == 0 && root.f_fsid != 0)
        return ReduceToSerial(QByteArray::number(static_cast<qulonglong>(root.f_fsid), 16));
    return {};
}

} // namespace cadernal
