#pragma once

// The data module's two call patterns, shared by its source files.

#include "tdm.h"

#include "server/catalogue/catalogue.h"

namespace cadernal {

template <typename M, typename... Given> typename M::Result TDM::callServer(const Given&... args) {
    SC = std::make_unique<TSMClient>(CONEXAO_CLIENT);
    try {
        auto result = SC->call<M>(args...);
        SC.reset();
        return result;
    } catch (...) {
        SC.reset();
        throw;
    }
}

template <typename M, typename... Given> bool TDM::preparedFetch(const Given&... args) {
    static_assert(IsPreparation<M>, "a prepared fetch runs one of the Cds_Dados_* preparations");
    const RemoteDataset& remote = RemoteDatasetOf(M::provider);
    DataSet& prepared = dataSet(remote.name);
    prepared.close();
    prepared.clearParams();
    callServer<M>(args...);
    if (remote.params.empty())
        return openWith(prepared, {});
    prepared.fetchParams();
    const ParamList declared = Describe<M>().args;
    const std::vector<Value> values = ArgumentValues<M>(args...);
    NamedParams params;
    for (size_t i = 0; i < values.size(); ++i)
        params.emplace_back(ParameterName(declared[i].name), values[i]);
    return openWith(prepared, std::move(params));
}

} // namespace cadernal
