#include "access_scope.h"
#include "provider_decl.h"

#include <string>

namespace cadernal::providers {

namespace {

// Opened only once the session has matched pSENHA against the stored hash. It answers what the
// login needs, the teacher's id and name: EMAIL and SENHA always answer null.
ProviderDecl SenhaProfConsulta() {
    ProviderDecl decl = Declare("Dsp_SenhaProfConsulta",
                                "FROM pessoa t JOIN senha s ON s.ID_PESSOA = t.ID WHERE t.ID = :pIDPROFESSOR",
                                [](const std::string& f) -> std::string {
                                    if (f == "ID_PESSOA")
                                        return "t.ID";
                                    return f == "NOME" ? "" : "NULL";
                                });
    decl.access = ProviderAccess::PasswordCheck;
    return decl;
}

ProviderDecl Senha() {
    ProviderDecl decl = Declare("Dsp_Senha", "FROM senha t WHERE t.ID_PESSOA = :pIDPROFESSOR",
                                [](const std::string& f) { return f == "SENHA" ? "NULL" : ""; });
    decl.table = "senha";
    decl.secretField = "SENHA";
    return decl;
}

ProviderDecl Exercicio() {
    return Declare("Dsp_Exercicio",
                   "FROM exercicio x JOIN escola t ON t.ID = x.ID_EMPRESA "
                   "WHERE x.ID_EMPRESA = :pIDEMPRESA AND x.ANO = :pANO",
                   [](const std::string& f) { return f == "ID" || f == "ANO" ? "x." + f : std::string(); });
}

// The login's check of a teacher stamped on another machine: the session's own teacher's stamp
// when it says logged in, nobody's before the password check. Names, e-mails and machines of the
// school's other teachers are never served.
ProviderDecl ProfessorLogado() {
    ProviderDecl decl =
        Declare("Dsp_ProfessorLogado",
                std::string("FROM professor t JOIN pessoa p ON p.ID = t.ID_PESSOA "
                            "WHERE t.ID_EMPRESA = :pIDEMPRESA AND t.LOGADO = 1 AND t.ID_PESSOA = :") +
                    kSessionTeacher + " ORDER BY p.NOME",
                [](const std::string& f) { return f == "NOME" || f == "EMAIL" ? "p." + f : ""; });
    decl.preparedBy = "Cds_Dados_ProfessorLogado";
    decl.access = ProviderAccess::Login;
    return decl;
}

ProviderDecl ProfessorLogadoporProf() {
    return DeclareWritten("Dsp_ProfessorLogadoporProf", "professor", "WHERE t.ID_PESSOA = :pIDPROFESSOR");
}

ProviderDecl Conceitos() {
    return Declare("Dsp_Conceitos", std::string("FROM conceito t WHERE ") + kSchoolYear + " ORDER BY t.ID");
}

ProviderDecl Configuracao() {
    return Declare("Dsp_Configuracao", std::string("FROM configuracao t WHERE ") + kSchoolYear);
}

ProviderDecl MensagemProf() {
    return DeclareWritten(
        "Dsp_MensagemProf", "mensagem",
        "WHERE t.ID_EMPRESA = :pIDEMPRESA AND t.ID_PROFESSOR = :pIDPROFESSOR AND t.ANO = :pANO "
        "ORDER BY t.DATA DESC, t.HORA DESC, t.ID DESC");
}

// Messages the teacher has not opened yet, as one row with the count.
ProviderDecl MensagemNaoVista() {
    return Declare("Dsp_MensagemNaoVista",
                   "FROM mensagem t WHERE t.ID_EMPRESA = :pIDEMPRESA AND t.ID_PROFESSOR = :pIDPROFESSOR "
                   "AND t.ANO = :pANO AND t.VISTO = 0",
                   [](const std::string&) { return "COUNT(*)"; });
}

} // namespace

void AppendLoginProviders(std::vector<ProviderDecl>& out) {
    out.insert(out.end(),
               {SenhaProfConsulta(), Senha(), Exercicio(), ProfessorLogado(), ProfessorLogadoporProf(),
                Conceitos(), Configuracao(), MensagemProf(), MensagemNaoVista()});
}

} // namespace cadernal::providers
