#pragma once

#include "provider_names.h"
#include "remote_dataset.h"

#include <string_view>
#include <vector>

namespace cadernal {

// The thirty-two remote datasets, declared once, in catalogue order.
const std::vector<RemoteDataset>& RemoteDatasets();

// The dataset of that client name ("Cds_...") or of that provider ("Dsp_..."); null when unknown.
const RemoteDataset* FindRemoteDataset(std::string_view datasetName);
const RemoteDataset* FindRemoteDatasetByProvider(std::string_view providerName);
// The dataset of a provider named in the program: every name of kProviderNames has exactly one,
// which RemoteDatasets() checks when it builds the catalogue.
const RemoteDataset& RemoteDatasetOf(ProviderName provider);

} // namespace cadernal
