/*
 * Serves a TSM method call by name from the table of ServedMethods. A name outside the table is
 * refused as not supported when it is a listed management method or a Dsp_…GetTableName event, and
 * as not found otherwise. A found method has its arguments checked by count, presence and type
 * against its declaration, renamed as parameters, and admitted by the session's scope unless it is
 * declared usable before the login. It then runs its handler or, for a preparation, records the
 * named values under its provider and answers true. A compile-time check keeps the not-supported
 * list apart from the declared methods.
 */
#include "server_methods.h"

#include "argument_check.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace cadernal {

namespace {

// Registry, billing and contract methods of the management system: outside the teacher's diary.
constexpr std::array<std::string_view, 24> kNotSupported = {"Deleta_NotasMateria",
                                                            "Cds_Dados_AlunoCODIGO",
                                                            "Cds_Dados_AlunoNOME",
                                                            "Cds_Dados_AlunoCPF",
                                                            "Cds_Dados_AlunoPAI",
                                                            "Cds_Dados_AlunoMAE",
                                                            "Verifica_DeletacaoAluno",
                                                            "Verifica_AlunoMatriculado",
                                                            "Grava_QuantidadeTurma",
                                                            "AutoIncrementalQry",
                                                            "Cds_Dados_EmissaoDuplicata",
                                                            "Grava_Dados_Cacadban",
                                                            "Grava_Dados_DuplicataReceber",
                                                            "Calcula_ValoremAberto",
                                                            "AberturaArquivo_ContratoWord",
                                                            "Verifica_ExisteContratante",
                                                            "Verifica_CidadejaCadastrada",
                                                            "Verifica_ProfissaojaCadastrada",
                                                            "Cds_Dados_CidadeConsultaCODIGO",
                                                            "Cds_Dados_CidadeConsultaNOME",
                                                            "Total_Matricula",
                                                            "Verifica_SeriejaConcluidadoAlunonaEnturmacao",
                                                            "Verifica_Aluno_EnturmadonaSerie",
                                                            "DSServerModuleCreate"};

// Matches by exact name or by pattern, so "Dsp_NotasGetTableName" is refused as a table-name event
// without being listed; constexpr lets the static_assert below use it.
constexpr bool NotSupported(std::string_view method) {
    constexpr std::string_view suffix = "GetTableName";
    const bool tableNameEvent =
        method.size() > suffix.size() && method.starts_with("Dsp_") && method.ends_with(suffix);
    return tableNameEvent ||
           std::find(kNotSupported.begin(), kNotSupported.end(), method) != kNotSupported.end();
}

// Folds NotSupported over every declared method at compile time; one hit makes the whole result
// false.
template <typename... M> consteval bool NoneNotSupported(MethodList<M...>) {
    return !(NotSupported(M::name) || ...);
}
// Putting a listed name into TSM::Methods stops the build here, so a served method can never be
// answered as not supported.
static_assert(NoneNotSupported(TSM::Methods{}), "a declared method of TSM is also listed as not supported");

void CheckArguments(const MethodInfo& m, const std::vector<Value>& args) {
    const std::string name(m.name);
    // The count is checked first, so the loop below may index m.args by the same i.
    if (args.size() != m.args.size())
        throw ServerError("EParamError", "O método TSM." + name + " espera " + std::to_string(m.args.size()) +
                                             " argumento(s), mas recebeu " + std::to_string(args.size()) +
                                             ".");
    for (size_t i = 0; i < args.size(); ++i) {
        const Param& p = m.args[i];
        const std::string what = "O argumento " + std::to_string(i) + " (" + p.name + ") de TSM." + name;
        // A null is refused before the type check: a handler never receives a null argument.
        if (args[i].isNull())
            throw ServerError("EParamError", what + " não foi informado.");
        if (!Accepts(p.type, args[i]))
            RefuseType(what, p.type, args[i]);
    }
}

} // namespace

// Scans the whole table; an unknown name answers false rather than raising.
bool PreparesAProvider(const std::string& method) {
    const auto& all = ServedMethods();
    return std::any_of(all.begin(), all.end(), [&](const ServedMethod& m) {
        return m.declared.name == method && !m.declared.prepares.empty();
    });
}

std::vector<Value> ServerMethods::call(const std::string& method, const std::vector<Value>& args) {
    const auto& all = ServedMethods();
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const ServedMethod& m) { return m.declared.name == method; });
    // An unknown name is refused before any argument check.
    if (it == all.end()) {
        if (NotSupported(method))
            throw ServerError("ENotSupported", "O método TSM." + method +
                                                   " não é suportado por este servidor (cadastro, cobrança e "
                                                   "contratos ficam fora do diário do professor).");
        throw ServerError("ENotFound", "Método TSM." + method + " não encontrado no servidor.");
    }
    const MethodInfo& declared = it->declared;
    CheckArguments(declared, args);
    // Named as the parameters they become ("fIDTURMA" -> "pIDTURMA"), for the scope and the preparation.
    NamedValues values;
    // Parameter names come from the declaration by position; CheckArguments has made args and
    // declared.args the same length.
    for (size_t i = 0; i < args.size(); ++i)
        values.emplace_back(ParameterName(declared.args[i].name), args[i]);
    // Admission comes before both the handler and the recording, so a call the scope refuses
    // neither runs nor prepares anything.
    if (declared.access != MethodAccess::BeforeLogin)
        session_.scope.admitCall(values, "TSM." + method);
    if (declared.prepares.empty())
        return it->run(session_, args);
    // A preparation runs nothing now: its values are kept in the session's preparations under the
    // provider the declaration names, and the call answers true.
    preparations_.record(std::string(declared.prepares), std::move(values));
    return {Value(true)};
}

} // namespace cadernal
