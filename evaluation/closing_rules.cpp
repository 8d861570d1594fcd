/*
 * Decides whether a subject's bimester can be closed and computes what each student's grade record
 * would hold, without touching any data set. CalculaFechamento first refuses a locked bimester,
 * then a points subject whose factor or bimester points fail the grading check. Otherwise it
 * builds one FechamentoDoAluno per student: a grade from unlaunched marks through
 * NotaDasAvaliacoes, absences kept in either the grade record or the class's record, and a Mudanca
 * from Compara. The Texto functions turn those results into the preview's strings.
 */
#include "evaluation/closing_rules.h"

#include "grading/bimester_grade.h"

#include <algorithm>

namespace cadernal {

namespace {

// Nenhuma yields an empty string, which FechamentoDaMateria::recusada reads as not refused.
std::string Recusa(const MateriaDoFechamento& m, FalhaDaNota falha) {
    const std::string materia = "Atenção, a Matéria " + m.materia + " da Sala " + m.sala;
    switch (falha) {
    case FalhaDaNota::FatorInvalido:
        return materia + " não tem Fator de Nota válido (vazio ou menor que 0.1): não foi fechada. "
                         "Peça à Secretaria que corrija o fator !!!...";
    case FalhaDaNota::SemPontosDoBimestre:
        return materia + " não tem os Pontos do " + NomeDoBimestre(m.bimestre) +
               " cadastrados: não foi fechada. Peça à Secretaria que cadastre os pontos !!!...";
    case FalhaDaNota::Nenhuma:
        break;
    }
    return {};
}

// The grade of a student whose marks are not launched yet; the stored one otherwise.
void NotaDasAvaliacoes(const MateriaDoFechamento& m, const NotasDoAluno& notas, NotaDoCanhoto& nota) {
    // Each of the kAvaliacoes marks goes in with its extra flag; dereferencing fator relies on
    // CalculaFechamento having passed the factor through FalhaDaNotaDoBimestre first.
    if (m.poncon == "P") {
        EntradaNotaDoBimestre entrada;
        for (int n = 0; n < kAvaliacoes; ++n)
            entrada.avaliacoes.push_back({notas.pontos[n], m.extra[n]});
        entrada.fator = *m.fator;
        entrada.pontosDoBimestre = m.pontosDoBimestre;
        entrada.arredondar15 = m.arredondar15;
        nota.pontos = NotaDoBimestre(entrada);
    } else if (m.poncon == "C") {
        // An empty letter, when no mark counts, leaves the stored conceito unchanged.
        const std::string letra = ConceitoDoBimestre(m.conceitos, notas.conceitos);
        if (!letra.empty())
            nota.conceito = letra;
    }
    // Carried marks reset the grade record's absences to 0; CalculaFechamento may then overwrite
    // them with the bimester's count.
    nota.faltas = 0;
}

// Igual needs an unchanged grade record and a class absence count that is either not being written
// or equal to the old one. Example: antes {7.5, "", 2} against depois {7.5, "", 0} gives Alterada.
Mudanca Compara(const FechamentoDoAluno& a) {
    if (!a.antes)
        return Mudanca::Nova;
    const bool turmaIgual = !a.faltasDaTurma || a.faltasDaTurma == a.faltasDaTurmaAntes;
    return a.antes == a.depois && turmaIgual ? Mudanca::Igual : Mudanca::Alterada;
}

} // namespace

bool MateriaElegivel(const EstadoDaMateria& estado, bool fechamentoCompleto) {
    // FECHADOFALTA is only required in complete mode: fechado 1, lancado 0, fechadoFalta 0 is
    // eligible only when fechamentoCompleto is false.
    return estado.fechado == 1 && estado.lancado == 0 && (!fechamentoCompleto || estado.fechadoFalta == 1);
}

std::string TextoDoModoDeFechamento(bool fechamentoCompleto) {
    return fechamentoCompleto
               ? "Observação: Configurado para Fazer o fechamento somente com a [[ NOTA e FALTA ]] fechado."
               : "Observação: Configurado para Fazer o fechamento somente com a [[ NOTA ]] fechado.";
}

AulasDoBimestre AulasPendentes(bool temAulas, int32_t previstas, int32_t dadas) {
    if (!temAulas)
        return {};
    // pendentes can go negative. Example: 40 planned and 38 given gives {2, 0}; 40 planned and 41
    // given gives {-1, 1}.
    return {previstas - dadas, dadas >= previstas ? 1 : 0};
}

FechamentoDaMateria CalculaFechamento(const MateriaDoFechamento& m) {
    FechamentoDaMateria f;
    // The lock is checked first, so a locked subject is refused even when its points are also
    // missing.
    if (m.travado) {
        f.recusa = "Atenção, o " + NomeDoBimestre(m.bimestre) + " da Matéria " + m.materia + " da Sala " +
                   m.sala + " está travado pela Secretaria: não foi fechada !!!...";
        return f;
    }
    if (m.poncon == "P") {
        const FalhaDaNota falha =
            FalhaDaNotaDoBimestre(m.fator, m.temAulas ? m.pontosDoBimestre : std::nullopt);
        if (falha != FalhaDaNota::Nenhuma) {
            f.recusa = Recusa(m, falha);
            return f;
        }
    }
    // Turns "1".."4" into index 0..3; std::stoi throws on text that is not a number.
    const int b = std::stoi(m.bimestre) - 1;
    std::array<int32_t, 4> aulas = m.aulasDadas;
    // Reads the local copy by reference, so the call after aulas[b] is replaced sees the
    // attendance count for this bimester.
    const auto algumaAula = [&] {
        return std::any_of(aulas.begin(), aulas.end(), [](int32_t n) { return n >= 1; });
    };
    // Without any lesson counted in the row, f.aulasDadas stays empty and the writer leaves
    // AULASDADAS untouched.
    if (m.temAulas && algumaAula()) {
        aulas[b] = m.aulasComPresenca;
        f.aulasDadas = m.aulasComPresenca;
    }
    const bool faltasDaTurma = !m.faltasComNota && m.temAulas && algumaAula();
    for (const AlunoDoFechamento& aluno : m.alunos) {
        FechamentoDoAluno a;
        a.idAluno = aluno.idAluno;
        a.chamada = aluno.chamada;
        a.nome = aluno.nome;
        a.antes = aluno.gravada;
        // Starting from the stored record keeps every field that is not recomputed below.
        a.depois = aluno.gravada.value_or(NotaDoCanhoto{});
        // Marks already launched are not recomputed, and comNotas stays false.
        if (aluno.notas && !aluno.notas->lancado) {
            NotaDasAvaliacoes(m, *aluno.notas, a.depois);
            a.comNotas = true;
        }
        // A missing bimester count keeps whatever faltas depois already holds.
        if (m.faltasComNota && aluno.faltasDoBimestre)
            a.depois.faltas = aluno.faltasDoBimestre;
        if (aluno.temFaltasDaTurma)
            a.faltasDaTurmaAntes = aluno.faltasDaTurma;
        // A student without a bimester count gets 0 in the class record.
        if (faltasDaTurma)
            a.faltasDaTurma = aluno.faltasDoBimestre.value_or(0);
        const bool naTurma = !m.faltasComNota;
        // The preview shows the source the subject really uses: the class record or the grade
        // record.
        a.faltasAntes = naTurma ? a.faltasDaTurmaAntes : (a.antes ? a.antes->faltas : std::nullopt);
        a.faltasDepois = naTurma ? (faltasDaTurma ? a.faltasDaTurma : a.faltasDaTurmaAntes) : a.depois.faltas;
        // Runs last, after every field Compara reads has been set.
        a.mudanca = Compara(a);
        f.alunos.push_back(std::move(a));
    }
    return f;
}

std::string TextoDaNota(const std::optional<NotaDoCanhoto>& nota, const std::string& poncon) {
    if (!nota)
        return {};
    // Points print with one decimal. Any poncon other than "P" or "C" prints nothing.
    if (poncon == "P")
        return nota->pontos ? nota->pontos->text(1) : std::string();
    return poncon == "C" ? nota->conceito : std::string();
}

std::string TextoDasFaltas(const std::optional<int32_t>& faltas) {
    return faltas ? std::to_string(*faltas) : std::string();
}

std::string TextoDaMudanca(Mudanca mudanca) {
    switch (mudanca) {
    case Mudanca::Nova:
        return "NOVA";
    case Mudanca::Alterada:
        return "ALTERADA";
    case Mudanca::Igual:
        return "SEM MUDANÇA";
    }
    return {};
}

std::string NomeDoBimestre(const std::string& bimestre) {
    // For example, "2" becomes "2º Bimestre".
    return bimestre + "º Bimestre";
}

} // namespace cadernal
