/*
 * Builds the live environment; the machine identity and the exit are lambdas, run only when
 * called.
 */
#include "app/program_environment.h"

#include "platform/machine_identity.h"

#include <QCoreApplication>
#include <QSettings>

namespace cadernal {

ProgramEnvironment DefaultEnvironment() {
    return {QCoreApplication::applicationDirPath(), std::make_shared<QSettings>(),
            [] { return MachineIdentity(); }, [] { QCoreApplication::exit(0); }};
}

} // namespace cadernal
