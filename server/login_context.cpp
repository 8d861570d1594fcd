/*
 * Holds the process-wide login and class selection, each made on first use.
 */
#include "login_context.h"

namespace cadernal {

LoginContext& Login() {
    static LoginContext context;
    return context;
}

ClassSelection& Selecao() {
    static ClassSelection selection;
    return selection;
}

} // namespace cadernal
