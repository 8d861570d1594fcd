/*
 * Builds the list of what the teacher still owes from a DadosPendencias. Pendencias hands the data
 * to a one-use Montagem. It indexes subjects by class and subject, and closed bimesters by class,
 * subject and bimester. It then runs four passes (attendance, content, evaluations, closing and
 * stub), each appending through junta, which attaches the deadline of the entry's period code. The
 * result is stable-sorted by Ordem. Montagem keeps a reference to the data and pointers into its
 * materias, so the data must stay alive until monta returns.
 */
#include "info/pendencias_rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace cadernal {

namespace {

using ClasseMateria = std::pair<int32_t, int32_t>;

ClasseMateria Chave(int32_t turma, int32_t materia) {
    return {turma, materia};
}

// Lessons marked per class-subject and calendar day, whatever period code they were stored under.
std::map<std::tuple<int32_t, int32_t, int32_t>, int> AulasMarcadas(const std::vector<DiaLancado>& dias) {
    // Keyed by the date's day count, so rows of the same day under different period codes add up;
    // rows of 1 and 2 lessons on one day give 3.
    std::map<std::tuple<int32_t, int32_t, int32_t>, int> marcadas;
    for (const DiaLancado& d : dias)
        marcadas[{d.idTurma, d.idMateria, d.data.date().days()}] += d.aulas;
    return marcadas;
}

// Most urgent first; no deadline (a bimester without its days) goes last.
auto Ordem(const Pendencia& p) {
    // The false of a present deadline sorts before the true of a missing one. Ties then fall to
    // room, subject name, date, kind and text.
    return std::make_tuple(!p.prazo, p.prazo.value_or(DateTime()), p.materia.sala, p.materia.selecao.materia,
                           p.data.value_or(DateTime()), static_cast<int>(p.tipo), p.descricao);
}

class Montagem {
public:
    // hoje_ keeps only the date, so the time of hoje never matters. If a class and subject appears
    // twice in materias, the later entry is the one indexed.
    Montagem(const DadosPendencias& dados, DateTime hoje) : dados_(dados), hoje_(hoje.date()) {
        for (const MateriaPendencia& m : dados.materias)
            materias_[Chave(m.selecao.idTurma, m.selecao.idMateria)] = &m;
        for (const BimestreLancado& l : dados.lancados)
            lancados_.insert({l.idTurma, l.idMateria, l.bimestre});
    }

    std::vector<Pendencia> monta() {
        presencas();
        conteudos();
        avaliacoes();
        bimestres();
        std::stable_sort(saida_.begin(), saida_.end(),
                         [](const Pendencia& a, const Pendencia& b) { return Ordem(a) < Ordem(b); });
        return saida_;
    }

private:
    const MateriaPendencia* materia(int32_t turma, int32_t idMateria) const {
        auto it = materias_.find(Chave(turma, idMateria));
        return it == materias_.end() ? nullptr : it->second;
    }
    bool lancado(int32_t turma, int32_t idMateria, int bimestre) const {
        return lancados_.count({turma, idMateria, bimestre}) > 0;
    }
    std::optional<DateTime> prazo(int bimestre) const {
        // A code whose bimester is 0, or a bimester with no configured days, gives no deadline,
        // and such entries sort last.
        if (bimestre < 1 || bimestre > 4 || !dados_.bimestres[bimestre - 1])
            return std::nullopt;
        return dados_.bimestres[bimestre - 1]->fim.date();
    }
    void junta(TipoPendencia tipo, const MateriaPendencia& m, const std::string& codigo,
               std::optional<DateTime> data, std::string descricao) {
        saida_.push_back(
            Pendencia{tipo, m, codigo, data, prazo(BimestreDoPrazo(codigo)), std::move(descricao)});
    }

    // Each lesson day of the timetable, bimester by bimester, up to today.
    void presencas() {
        const auto marcadas = AulasMarcadas(dados_.dias);
        // A weekday may come in several timetable rows (one a lesson): their lessons add up.
        std::map<std::tuple<int32_t, int32_t, int>, int> semana;
        for (const AulasDoDia& h : dados_.horario)
            semana[{h.idTurma, h.idMateria, h.diaSemana}] += h.aulas;
        for (const auto& [chave, aulas] : semana) {
            const auto& [turma, idMateria, diaSemana] = chave;
            const MateriaPendencia* m = materia(turma, idMateria);
            if (!m || aulas <= 0)
                continue;
            // quantBim caps the bimesters checked, at most 4; a quantBim of 0 or less checks none.
            for (int b = 1; b <= std::min(m->selecao.quantBim, 4); ++b) {
                const auto& periodo = dados_.bimestres[b - 1];
                // A held bimester, or one already carried into the stub, is skipped, since its
                // attendance takes no changes.
                if (!periodo || m->travado[b - 1] || lancado(turma, idMateria, b))
                    continue;
                // The walk stops at the earlier of the bimester's last day and today. With a
                // bimester from 1 Feb to 30 Apr and today 10 Mar, only 1 Feb to 10 Mar are
                // checked.
                const DateTime ultimo = std::min(periodo->fim.date(), hoje_);
                for (DateTime d = periodo->inicio.date(); d <= ultimo; d = d.addDays(1)) {
                    if (d.dayOfWeek() != diaSemana)
                        continue;
                    auto it = marcadas.find({turma, idMateria, d.days()});
                    const int feitas = it == marcadas.end() ? 0 : it->second;
                    // With 2 timetable lessons on a Monday and 1 marked, this lists "Presença
                    // lançada em 1 de 2 aulas"; with 2 or more marked, nothing is listed.
                    if (feitas < aulas)
                        junta(TipoPendencia::Presenca, *m, std::to_string(b), d,
                              feitas == 0 ? "Presença não lançada"
                                          : "Presença lançada em " + std::to_string(feitas) + " de " +
                                                std::to_string(aulas) + " aulas");
                }
            }
        }
    }

    // Content stays open after the closing, so only the school's hold ends it.
    void conteudos() {
        for (const DiaLancado& d : dados_.dias) {
            const MateriaPendencia* m = materia(d.idTurma, d.idMateria);
            const int b = BimestreDoPrazo(d.bimestre);
            // A day is skipped if it already has content, lies after today, or falls in a held
            // bimester. A code whose bimester is 0 is never checked for a hold, and closed
            // bimesters are still listed.
            if (!m || d.conteudos > 0 || d.data.date() > hoje_ || (b > 0 && m->travado[b - 1]))
                continue;
            junta(TipoPendencia::Conteudo, *m, d.bimestre, d.data.date(), "Conteúdo não lançado");
        }
    }

    void avaliacoes() {
        for (const AvaliacaoSemNota& a : dados_.avaliacoes) {
            const MateriaPendencia* m = materia(a.idTurma, a.idMateria);
            const int b = BimestreDoPrazo(a.bimestre);
            // A day with no students lacking the mark is skipped, and so is a held or closed
            // bimester. A code whose bimester is 0 passes both checks.
            if (!m || a.alunos <= 0 || (b > 0 && (m->travado[b - 1] || lancado(a.idTurma, a.idMateria, b))))
                continue;
            // An unnamed evaluation 3 is shown as "AV3".
            const std::string nome = a.nome.empty() ? "AV" + std::to_string(a.avaliacao) : a.nome;
            junta(TipoPendencia::Avaliacao, *m, a.bimestre, std::nullopt,
                  "Avaliação " + nome + ": " + std::to_string(a.alunos) + " aluno(s) sem nota");
        }
    }

    // A bimester is closed from its last day on; its stub goes to the school once it is closed.
    void bimestres() {
        for (const MateriaPendencia& m : dados_.materias) {
            for (int b = 1; b <= std::min(m.selecao.quantBim, 4); ++b) {
                const auto& periodo = dados_.bimestres[b - 1];
                // hoje_ < fim skips only the days before the last one, so closing is owed from the
                // last day itself.
                if (!periodo || m.travado[b - 1] || hoje_ < periodo->fim.date())
                    continue;
                // An unclosed bimester gives Fechamento and a closed one without its stub gives
                // Canhoto, never both for the same bimester.
                if (!lancado(m.selecao.idTurma, m.selecao.idMateria, b))
                    junta(TipoPendencia::Fechamento, m, std::to_string(b), std::nullopt,
                          "Bimestre não fechado");
                else if (!m.entregue[b - 1])
                    junta(TipoPendencia::Canhoto, m, std::to_string(b), std::nullopt, "Canhoto não entregue");
            }
        }
    }

    const DadosPendencias& dados_;
    DateTime hoje_;
    std::map<ClasseMateria, const MateriaPendencia*> materias_;
    std::set<std::tuple<int32_t, int32_t, int>> lancados_;
    std::vector<Pendencia> saida_;
};

} // namespace

// Traced: "3" gives 3, "R" gives 2, "F" gives 4, and any other code gives 0.
int BimestreDoPrazo(const std::string& codigo) {
    if (PeriodoBimestral(codigo))
        return codigo[0] - '0';
    if (codigo == "R")
        return 2;
    return codigo == "F" ? 4 : 0;
}

std::vector<Pendencia> Pendencias(const DadosPendencias& dados, DateTime hoje) {
    return Montagem(dados, hoje).monta();
}

std::string NomeDoTipo(TipoPendencia tipo) {
    switch (tipo) {
    case TipoPendencia::Presenca:
        return "Presença";
    case TipoPendencia::Conteudo:
        return "Conteúdo";
    case TipoPendencia::Avaliacao:
        return "Avaliação";
    case TipoPendencia::Fechamento:
        return "Fechamento";
    case TipoPendencia::Canhoto:
        return "Canhoto";
    }
    // Reached only by a value outside the listed kinds, which gets an empty word.
    return {};
}

} // namespace cadernal
