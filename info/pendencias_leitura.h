#pragma once

#include "info/pendencias_rules.h"

namespace cadernal {

class DataSet;
class TDM;

// Reads what the panel of missing records needs in one round trip: the teacher's subject list
// (Cds_MateriaProfessor), the year's configuration (Cds_Configuracao) and what the server
// finds still owed (Cds_Pendencias), and takes it out of the datasets.
DadosPendencias BuscaPendencias(TDM& dm, const LoginContext& login);

// The same from datasets already read.
DadosPendencias LeDadosPendencias(DataSet& materias, const DataSet& config, DataSet& pendencias);

} // namespace cadernal
