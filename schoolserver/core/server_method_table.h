#pragma once

#include "access_scope.h"
#include "password_check.h"
#include "resume_tokens.h"
#include "storage.h"

#include "server/catalogue/tsm_methods.h"

#include <functional>
#include <utility>
#include <vector>

namespace cadernal {

// What a handler works on: the session's connection, the teacher it is bound to, its password
// checks and its resume token.
struct MethodContext {
    Storage& storage;
    const AccessScope& scope;
    PasswordCheck& passwords;
    ResumeTokens& resume;
};

// A declared method as this school serves it: its declaration as values and, unless it only
// prepares a provider, the work that answers it.
struct ServedMethod {
    using Run = std::function<std::vector<Value>(MethodContext&, const std::vector<Value>&)>;

    MethodInfo declared;
    Run run; // empty for a preparation: the session keeps its arguments instead
};

// Every method of TSM::Methods, in declaration order, each with its handler.
const std::vector<ServedMethod>& ServedMethods();

// The handler a method's declaration asks for: M's tag, the session's context, then the declared
// arguments in order; it answers the declared result. Registering a handler of any other signature
// does not compile.
template <typename M, typename Arguments = typename M::Arguments> struct HandlerOf;
template <typename M, typename... A> struct HandlerOf<M, MethodArgs<A...>> {
    using Pointer = typename M::Result (*)(M, MethodContext&, Passed<typename A::Type>...);

    // Runs the handler on arguments already checked against the declaration.
    static ServedMethod::Run runs(Pointer handler) {
        return [handler](MethodContext& session, const std::vector<Value>& args) {
            return [&]<size_t... I>(std::index_sequence<I...>) {
                return std::vector<Value>{WireType<typename M::Result>::toValue(
                    handler(M{}, session, WireType<typename A::Type>::fromValue(args[I])...))};
            }
            (std::index_sequence_for<A...>{});
        };
    }
};

// M served by that handler.
template <typename M> ServedMethod Serves(typename HandlerOf<M>::Pointer handler) {
    static_assert(!IsPreparation<M>, "a preparation has no handler: the session keeps its arguments");
    return {Describe<M>(), HandlerOf<M>::runs(handler)};
}

// M kept as a preparation of its provider.
template <typename M> ServedMethod Prepares() {
    static_assert(IsPreparation<M>, "a method that is not a preparation needs its handler");
    return {Describe<M>(), {}};
}

} // namespace cadernal
