/*
 * Builds the program's default environment: the executable's folder, a shared default settings
 * store, the machine identity read on each call, and an exit handler.
 */
#include "app/ambiente_programa.h"

#include "platform/machine_identity.h"

#include <QCoreApplication>
#include <QSettings>

namespace cadernal {

AmbientePrograma AmbientePadrao() {
    return {QCoreApplication::applicationDirPath(), std::make_shared<QSettings>(),
            [] { return MachineIdentity(); }, [] { QCoreApplication::exit(0); }};
}

} // namespace cadernal
