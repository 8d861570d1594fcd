#pragma once

// The server methods of class TSM, declared once: the school server serves exactly these (one
// handler each, checked against the declaration), the proxy TSMClient calls them by type
// (SC.call<TSM::GeradordeID>("CE_PRESENCA")), and the data module runs them through the proxy.
// A new method is a declaration here, its entry in TSM::Methods and its handler on the server.

#include "method_declaration.h"

namespace cadernal::TSM {

// The class, subject and period most methods name.
using Term = MethodArgs<IntArg<"fIDEMPRESA">, IntArg<"fIDEXERCICIO">, IntArg<"fIDTURMA">,
                        IntArg<"fIDMATERIA">, TextArg<"fBIMESTRE">>;
// One lesson of the period.
using Lesson = FlatArgs<Term, DateTimeArg<"fDATAAULA">>;
// The period's launched flag, 0 or 1.
using Launch = MethodArgs<IntArg<"fIDEMPRESA">, IntArg<"fIDEXERCICIO">, IntArg<"fIDTURMA">,
                          IntArg<"fIDMATERIA">, IntArg<"fLANC">, TextArg<"fBIMESTRE">>;

struct GeradordeID : ServerMethod<"GeradordeID", MethodAccess::Teacher, int32_t, TextArg<"TableName">> {};
struct Grava_LancadoPresenca : ServerMethod<"Grava_LancadoPresenca", MethodAccess::Teacher, bool, Launch> {};
struct Grava_LancadoNotasAvaliacao
    : ServerMethod<"Grava_LancadoNotasAvaliacao", MethodAccess::Teacher, bool, Launch> {};
struct Deleta_NotasMateriaBimestre
    : ServerMethod<"Deleta_NotasMateriaBimestre", MethodAccess::Teacher, bool, Term> {};
struct Cds_Dados_Presenca : Preparation<"Cds_Dados_Presenca", "Dsp_Presenca", MethodAccess::Teacher, Lesson> {
};
struct Cds_Dados_PresencaBimestre
    : Preparation<"Cds_Dados_PresencaBimestre", "Dsp_Presenca", MethodAccess::Teacher, Term> {};
struct Cds_Dados_PresencaData
    : Preparation<"Cds_Dados_PresencaData", "Dsp_PresencaData", MethodAccess::Teacher, Term> {};
struct Cds_Dados_Conteudos
    : Preparation<"Cds_Dados_Conteudos", "Dsp_Conteudo", MethodAccess::Teacher, Lesson> {};
struct Cds_Dados_ConteudosBimestre
    : Preparation<"Cds_Dados_ConteudosBimestre", "Dsp_Conteudo", MethodAccess::Teacher, Term> {};
struct Cds_Dados_HorarioProfessor
    : Preparation<"Cds_Dados_HorarioProfessor", "Dsp_ConsultaHorario", MethodAccess::Teacher,
                  IntArg<"fIDEMPRESA">, IntArg<"fIDEXERCICIO">, IntArg<"fIDPROFESSOR">, TextArg<"fTURNO">,
                  TextArg<"fTURNO1">> {};
// The login's check of the single-login stamp, made before the password check.
struct Cds_Dados_ProfessorLogado : Preparation<"Cds_Dados_ProfessorLogado", "Dsp_ProfessorLogado",
                                               MethodAccess::BeforeLogin, IntArg<"fIDEMPRESA">> {};
struct Cds_Dados_ProfessorLogadoporProf
    : Preparation<"Cds_Dados_ProfessorLogadoporProf", "Dsp_ProfessorLogadoporProf", MethodAccess::Teacher,
                  IntArg<"fIDPROFESSOR">> {};
// The session's own teacher replaces the password after proving the current one; a wrong current
// password is refused and counts as a wrong login.
struct Altera_Senha : ServerMethod<"Altera_Senha", MethodAccess::Teacher, bool, TextArg<"fSENHAATUAL">,
                                   TextArg<"fSENHANOVA">> {};
// A resume token for the session's login in that school and year: after a lost connection a new
// session opened with it goes on as the same teacher. Valid for hours, revoked by Encerra_Retomada
// and by a change of password; the server keeps only its hash.
struct Abre_Retomada : ServerMethod<"Abre_Retomada", MethodAccess::Teacher, std::string, IntArg<"fIDEMPRESA">,
                                    IntArg<"fIDEXERCICIO">> {};
// Revokes the session's resume token (the teacher leaves the program or changes user).
struct Encerra_Retomada : ServerMethod<"Encerra_Retomada", MethodAccess::Teacher, bool> {};
// The health check of administrators and monitors: answers the database's schema version, so
// an answer proves the server and its database both respond. Needs no login.
struct Ping : ServerMethod<"Ping", MethodAccess::BeforeLogin, int32_t> {};
struct EchoString : ServerMethod<"EchoString", MethodAccess::Teacher, std::string, TextArg<"Value">> {};
struct ReverseString : ServerMethod<"ReverseString", MethodAccess::Teacher, std::string, TextArg<"Value">> {};

// Every method of class TSM.
using Methods =
    MethodList<GeradordeID, Grava_LancadoPresenca, Grava_LancadoNotasAvaliacao, Deleta_NotasMateriaBimestre,
               Cds_Dados_Presenca, Cds_Dados_PresencaBimestre, Cds_Dados_PresencaData, Cds_Dados_Conteudos,
               Cds_Dados_ConteudosBimestre, Cds_Dados_HorarioProfessor, Cds_Dados_ProfessorLogado,
               Cds_Dados_ProfessorLogadoporProf, Altera_Senha, Abre_Retomada, Encerra_Retomada, Ping,
               EchoString, ReverseString>;
static_assert(NamesAreUnique(Methods{}), "two methods of TSM share a name");

template <typename M>
concept Declared = Lists<M>(Methods{});

// The declarations of Methods as values, in the same order.
const std::vector<MethodInfo>& DeclaredMethods();
// The declaration of that name; null when TSM declares none.
const MethodInfo* FindDeclaredMethod(std::string_view name);

} // namespace cadernal::TSM
