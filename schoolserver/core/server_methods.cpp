#include "server_methods.h"

#include "argument_check.h"
#include "id_generator.h"
#include "transaction.h"

#include <algorithm>
#include <array>
#include <functional>

namespace cadernal {

namespace {

using Args = std::vector<Value>;

// A server method: its ordinal arguments and either the provider it prepares or its work.
struct MethodDecl {
    std::string name;
    std::vector<Param> args;
    std::string prepares; // provider whose next open takes these arguments; empty for the others
    std::function<Args(Storage&, const Args&)> run;
    bool beforeLogin = false; // the login's own preparation, open before the password check
};

Param Int(const char* name) {
    return Param{name, ValueType::Integer, {}};
}
Param Txt(const char* name) {
    return Param{name, ValueType::Text, {}};
}

std::vector<Param> Term() {
    return {Int("fIDEMPRESA"), Int("fIDEXERCICIO"), Int("fIDTURMA"), Int("fIDMATERIA"), Txt("fBIMESTRE")};
}

std::vector<Param> Lesson() {
    std::vector<Param> args = Term();
    args.push_back(Param{"fDATAAULA", ValueType::DateTime, {}});
    return args;
}

std::vector<Param> Launch() {
    return {Int("fIDEMPRESA"), Int("fIDEXERCICIO"), Int("fIDTURMA"),
            Int("fIDMATERIA"), Int("fLANC"),        Txt("fBIMESTRE")};
}

// The class, subject and period named by the first arguments, bound for the filters below.
NamedValues TermKey(const Args& a, size_t termAt) {
    return {{"e", a[0]}, {"x", a[1]}, {"t", a[2]}, {"m", a[3]}, {"b", a[termAt]}};
}

const char* const kTermFilter =
    " WHERE ID_EMPRESA = :e AND ID_EXERCICIO = :x AND ID_TURMA = :t AND ID_MATERIA = :m AND BIMESTRE = :b";

// Stamps LANCADO on the period's evaluation distribution and on its detail records
// (presences or marks). Answers whether any row was changed.
std::function<Args(Storage&, const Args&)> StampLaunched(const char* detailTable) {
    return [detailTable](Storage& storage, const Args& a) {
        const int32_t lanc = a[4].asInteger();
        if (lanc != 0 && lanc != 1)
            throw ServerError("EParamError", "O argumento fLANC deve ser 0 (liberado) ou 1 (lançado).");
        NamedValues params = TermKey(a, 5);
        params.emplace_back("lanc", Value(lanc));
        Transaction tx(storage);
        int64_t changed = storage.execute(
            std::string("UPDATE avaliacao_distribuida SET LANCADO = :lanc") + kTermFilter, params);
        changed += storage.execute(
            std::string("UPDATE ") + detailTable + " SET LANCADO = :lanc" + kTermFilter, params);
        tx.commit();
        return Args{Value(changed > 0)};
    };
}

Args DeleteTermGrades(Storage& storage, const Args& a) {
    Transaction tx(storage);
    const int64_t deleted = storage.execute(std::string("DELETE FROM notas") + kTermFilter, TermKey(a, 4));
    tx.commit();
    return {Value(deleted > 0)};
}

// Reverses by characters, so an accented letter stays one character.
std::string ReverseUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t end = text.size();
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        out.append(text, start, end - start);
        end = start;
    }
    return out;
}

const std::vector<MethodDecl>& Methods() {
    static const std::vector<MethodDecl> all = {
        {"GeradordeID",
         {Txt("TableName")},
         {},
         [](Storage& s, const Args& a) { return Args{Value(IdGenerator(s).next(a[0].asString()))}; }},
        {"Grava_LancadoPresenca", Launch(), {}, StampLaunched("presenca")},
        {"Grava_LancadoNotasAvaliacao", Launch(), {}, StampLaunched("notas_avaliacao")},
        {"Deleta_NotasMateriaBimestre", Term(), {}, DeleteTermGrades},
        {"Cds_Dados_Presenca", Lesson(), "Dsp_Presenca", {}},
        {"Cds_Dados_PresencaBimestre", Term(), "Dsp_Presenca", {}},
        {"Cds_Dados_PresencaData", Term(), "Dsp_PresencaData", {}},
        {"Cds_Dados_Conteudos", Lesson(), "Dsp_Conteudo", {}},
        {"Cds_Dados_ConteudosBimestre", Term(), "Dsp_Conteudo", {}},
        {"Cds_Dados_HorarioProfessor",
         {Int("fIDEMPRESA"), Int("fIDEXERCICIO"), Int("fIDPROFESSOR"), Txt("fTURNO"), Txt("fTURNO1")},
         "Dsp_ConsultaHorario",
         {}},
        {"Cds_Dados_ProfessorLogado", {Int("fIDEMPRESA")}, "Dsp_ProfessorLogado", {}, true},
        {"Cds_Dados_ProfessorLogadoporProf", {Int("fIDPROFESSOR")}, "Dsp_ProfessorLogadoporProf", {}},
        {"EchoString", {Txt("Value")}, {}, [](Storage&, const Args& a) { return Args{a[0]}; }},
        {"ReverseString",
         {Txt("Value")},
         {},
         [](Storage&, const Args& a) { return Args{Value(ReverseUtf8(a[0].asString()))}; }},
    };
    return all;
}

// Registry, billing and contract methods of the management system: outside the teacher's diary.
const std::array<const char*, 24> kNotSupported = {"Deleta_NotasMateria",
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

bool NotSupported(const std::string& method) {
    const std::string suffix = "GetTableName";
    const bool tableNameEvent = method.size() > suffix.size() && method.rfind("Dsp_", 0) == 0 &&
                                method.compare(method.size() - suffix.size(), suffix.size(), suffix) == 0;
    return tableNameEvent ||
           std::find(kNotSupported.begin(), kNotSupported.end(), method) != kNotSupported.end();
}

void CheckArguments(const MethodDecl& m, const Args& args) {
    if (args.size() != m.args.size())
        throw ServerError("EParamError", "O método TSM." + m.name + " espera " +
                                             std::to_string(m.args.size()) + " argumento(s), mas recebeu " +
                                             std::to_string(args.size()) + ".");
    for (size_t i = 0; i < args.size(); ++i) {
        const Param& p = m.args[i];
        const std::string what = "O argumento " + std::to_string(i) + " (" + p.name + ") de TSM." + m.name;
        if (args[i].isNull())
            throw ServerError("EParamError", what + " não foi informado.");
        if (!Accepts(p.type, args[i]))
            RefuseType(what, p.type, args[i]);
    }
}

} // namespace

std::vector<Value> ServerMethods::call(const std::string& method, const std::vector<Value>& args) {
    const auto& all = Methods();
    auto it = std::find_if(all.begin(), all.end(), [&](const MethodDecl& m) { return m.name == method; });
    if (it == all.end()) {
        if (NotSupported(method))
            throw ServerError("ENotSupported", "O método TSM." + method +
                                                   " não é suportado por este servidor (cadastro, cobrança e "
                                                   "contratos ficam fora do diário do professor).");
        throw ServerError("ENotFound", "Método TSM." + method + " não encontrado no servidor.");
    }
    CheckArguments(*it, args);
    // Named as the parameters they become ("fIDTURMA" -> "pIDTURMA"), for the scope and the preparation.
    NamedValues values;
    for (size_t i = 0; i < args.size(); ++i)
        values.emplace_back("p" + it->args[i].name.substr(1), args[i]);
    if (!it->beforeLogin)
        scope_.admitCall(values, "TSM." + method);
    if (it->prepares.empty())
        return it->run(storage_, args);
    preparations_.record(it->prepares, std::move(values));
    return {Value(true)};
}

} // namespace cadernal
