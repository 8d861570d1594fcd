/*
 * Two templates shape the data module's server calls. callServer runs one server method in its own
 * action and returns that method's answer. preparedFetch closes the local dataset of a preparation
 * and sets its named parameters. It then queues the preparation's call, into together_ when that
 * is set, and fetches.
 */
#pragma once

// The data module's two call patterns, shared by its source files.

#include "tdm.h"

#include "server/catalogue/catalogue.h"

namespace cadernal {

template <typename M, typename... Given> typename M::Result TDM::callServer(const Given&... args) {
    ServerAction action = beginAction();
    const size_t step = action.call<M>(args...);
    action.send();
    return action.template result<M>(step);
}

template <typename M, typename... Given> bool TDM::preparedFetch(const Given&... args) {
    static_assert(IsPreparation<M>, "a prepared fetch runs one of the Cds_Dados_* preparations");
    const RemoteDataset& remote = RemoteDatasetOf(M::provider);
    DataSet& prepared = dataSet(remote.name);
    prepared.close();
    NamedParams params;
    if (!remote.params.empty()) {
        // declared is read by position, so it must list at least as many arguments as values, in
        // the same order.
        const ParamList declared = Describe<M>().args;
        const std::vector<Value> values = ArgumentValues<M>(args...);
        for (size_t i = 0; i < values.size(); ++i)
            params.emplace_back(ParameterName(declared[i].name), values[i]);
    }
    setParams(prepared, params);
    ServerAction own = beginAction();
    ServerAction& reads = together_ ? *together_ : own;
    reads.call<M>(args...);
    return fetch(prepared, reads);
}

} // namespace cadernal
