#pragma once

#include "classroom/roll_walker.h"
#include "evaluation/closing_rules.h"
#include "server/login_context.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cadernal {

class DataSet;
class ServerAction;
class TDM;

// A class and subject of the teacher.
struct MateriaDaTurma {
    int32_t idTurma = 0;
    int32_t idMateria = 0;

    auto operator<=>(const MateriaDaTurma&) const = default;
};

// What a bimester's closing reads, every class's and subject's rows in datasets of their own,
// so that many classes travel in one request: the closing list's flags in two round trips
// (the teacher's subjects, then every class's lessons and distributed evaluations), and the
// closing's lists of the subjects it may close in one more, plus one for the subject
// registrations of students in adaptation or dependency when there are any. The preview and
// the store work over the same rows; the closing writer's actions merge into them.
class ClosingReads {
public:
    ClosingReads(TDM& dm, LoginContext login, std::string bimestre);
    ~ClosingReads();
    ClosingReads(const ClosingReads&) = delete;
    ClosingReads& operator=(const ClosingReads&) = delete;

    // The teacher's subjects, the year's configuration and concepts, then the lessons and
    // distributed evaluations of every class the teacher has (the closing list).
    void leLista();
    // Everything the closing of these subjects needs, fresh (the flags they are judged by too).
    void leFechamento(const std::vector<MateriaDaTurma>& materias);

    const std::string& bimestre() const { return bimestre_; }
    const LoginContext& login() const { return login_; }
    // FECHAMENTOCOMPLETOPROF of the year: lessons must be complete too.
    bool fechamentoCompleto() const;
    // The teacher's subject list (Cds_MateriaProfessor of the module) as read.
    DataSet& materias();
    // The subject's flags as the closing list shows them; none while its class's lists were
    // not read. `distribuida` answers whether the bimester has a distributed record.
    struct Flags {
        bool distribuida = false;
        EstadoDaMateria estado;
        AulasDoBimestre aulas;
    };
    Flags flags(const MateriaDaTurma& m);

    // The subjects leFechamento read, in their order.
    const std::vector<MateriaDaTurma>& lidas() const { return lidas_; }
    // Every value of the subject's closing; positions the teacher's subject list on it.
    MateriaDoFechamento dados(const MateriaDaTurma& m);

    // A class's lists (one dataset each, shared by its subjects).
    struct Turma {
        std::unique_ptr<DataSet> distribuida, aulas, enturmacao, notaFaltas;
        ChamadasIgnoradas ignoradas; // broken enrolment rows left out of the closing
    };
    // A subject's lists.
    struct Materia {
        std::unique_ptr<DataSet> notas, notasAvaliacao, faltasBimestre, agrupaPresenca, entregue;
        std::map<int32_t, std::unique_ptr<DataSet>> alunoMateria; // by student, when adapted
    };
    Turma& turma(int32_t idTurma) { return turmas_.at(idTurma); }
    Materia& materia(const MateriaDaTurma& m) { return materias_.at(m); }

private:
    using Parametros = std::vector<std::pair<std::string, Value>>;
    Parametros ano() const;
    Parametros comTurma(int32_t idTurma) const;
    Parametros comMateria(const MateriaDaTurma& m, bool comBimestre) const;
    void leGerais(ServerAction& reads);
    Turma& leTurma(ServerAction& reads, int32_t idTurma, bool completa);
    std::unique_ptr<DataSet> abre(ServerAction& reads, const char* nome, const Parametros& params);
    // Queues the subject registration of every adapted student enrolled by the bimester's end.
    void leAdaptados(ServerAction& reads, const MateriaDaTurma& m);
    std::optional<DateTime> limite() const;
    bool incluido(const MateriaDaTurma& m, DataSet& enturmacao) const;
    AlunoDoFechamento aluno(const MateriaDaTurma& m, DataSet& enturmacao);

    TDM& dm_;
    LoginContext login_;
    std::string bimestre_;            // "1" to "4"
    std::map<int32_t, Turma> turmas_; // by class id
    std::map<MateriaDaTurma, Materia> materias_;
    std::vector<MateriaDaTurma> lidas_;
};

} // namespace cadernal
