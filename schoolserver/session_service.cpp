/*
 * Routes each decoded request to the virtual service method its kind names. serve() sends actions
 * to act() and every other request to serveOne(), with failed delta rows listed in the reply.
 * serveSteps() runs an action's steps through serveOne() with failed rows raised instead, stopping
 * at the first ServerError. serveOne() strips the "TSM." prefix and fills the reply's kind and
 * payload.
 */
#include "session_service.h"

namespace cadernal {

Reply SessionService::serve(const Request& request) {
    if (request.kind == RequestKind::Action)
        return act(request);
    return serveOne(request, RowFailures::Listed);
}

Reply SessionService::serveSteps(const std::vector<Request>& steps) {
    Reply done;
    done.kind = ReplyKind::ActionDone;
    done.steps.reserve(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            // Any ServerError, a refused delta row included, ends the action here: later steps are
            // not served and earlier step replies are dropped. Other exceptions propagate.
            done.steps.push_back(serveOne(steps[i], RowFailures::Raised));
        } catch (const ServerError& e) {
            Reply failed = Reply::error(0, e.errorClass(), e.what());
            // failedStep is the zero-based index, so a failure in the third step reports 2.
            failed.failedStep = static_cast<int32_t>(i);
            return failed;
        }
    }
    return done;
}

Reply SessionService::serveOne(const Request& request, RowFailures rowFailures) {
    // The prefix is checked before the kind, so "TSM.Alunos" serves "Alunos" and a bare "Alunos"
    // throws ENotFound.
    if (!request.name.starts_with(kServerClassPrefix))
        throw ServerError("ENotFound", "Classe de servidor desconhecida em '" + request.name + "'.");
    const std::string name = request.name.substr(kServerClassPrefix.size());
    Reply reply;
    switch (request.kind) {
    case RequestKind::GetParams:
        reply.kind = ReplyKind::Params;
        reply.params = parameters(name);
        break;
    case RequestKind::OpenProvider:
        reply.kind = ReplyKind::ResultSet;
        reply.result = open(name, request.params);
        break;
    case RequestKind::ApplyDelta: {
        const bool raised = rowFailures == RowFailures::Raised;
        // Raised mode passes 0 instead of the request's maxErrors, then throws the first error
        // returned.
        AppliedDelta applied = apply(name, request.delta, raised ? 0 : request.maxErrors);
        if (raised && !applied.errors.empty())
            throw ServerError("EUpdateError", applied.errors.front().message);
        reply.kind = ReplyKind::Applied;
        reply.errors = std::move(applied.errors);
        reply.keys = std::move(applied.keys);
        break;
    }
    case RequestKind::CallMethod:
        reply.kind = ReplyKind::Results;
        reply.values = call(name, request.args);
        break;
    case RequestKind::OpenSession:
    case RequestKind::Action:
        // Neither is a step: the decoder refuses them inside an action, the dispatcher opens sessions.
        throw ServerError(ProtocolErrorClass, "Pedido inválido neste ponto da sessão.");
    }
    return reply;
}

} // namespace cadernal
