/*
 * Fetches the three datasets the missing-records panel needs and copies them into a
 * DadosPendencias. LeDadosPendencias walks the subject list into materias and asks
 * PeriodoDoBimestre for bimesters 1 to 4 from the configuration. It then sorts each pendency row
 * by its TIPO into the timetable, lesson-day, closed-bimester or evaluation list; a row of any
 * other TIPO is ignored. BuscaPendencias runs the three server reads together before reading the
 * datasets.
 */
#include "info/pendencias_leitura.h"

#include "info/horario_rules.h"
#include "server/tdm.h"

namespace cadernal {

namespace {

// Reads only the current row; the caller moves the cursor. Each BIMESTREn and TRAVADOn column
// becomes true only for the value 1, and any other value reads as false.
MateriaPendencia LeMateria(const DataSet& m) {
    MateriaPendencia materia;
    materia.selecao.idTurma = m.FieldByName("ID_TURMA").asInteger();
    materia.selecao.idMateria = m.FieldByName("ID_MATERIA").asInteger();
    materia.selecao.quantBim = m.FieldByName("QUANTBIM").asInteger();
    materia.selecao.serie = m.FieldByName("SERIE").asString();
    materia.selecao.curso = m.FieldByName("CURSO").asString();
    materia.selecao.materia = m.FieldByName("MATERIA").asString();
    materia.sala = m.FieldByName("SALA").asString();
    for (int b = 1; b <= 4; ++b) {
        const std::string n = std::to_string(b);
        materia.entregue[b - 1] = m.FieldByName("BIMESTRE" + n).asInteger() == 1;
        materia.travado[b - 1] = m.FieldByName("TRAVADO" + n).asInteger() == 1;
    }
    return materia;
}

void LeLinha(const DataSet& p, DadosPendencias& dados) {
    const std::string tipo = p.FieldByName("TIPO").asString();
    const int32_t turma = p.FieldByName("ID_TURMA").asInteger();
    const int32_t materia = p.FieldByName("ID_MATERIA").asInteger();
    const std::string bimestre = p.FieldByName("BIMESTRE").asString();
    if (tipo == "H") {
        // The timetable's columns run from Monday (1); DateTime counts from Sunday (1).
        const int coluna = ColunaDiaSemana(p.FieldByName("DIASEMANA").asString());
        // An unknown weekday code gives column 0 and drops the row. For example, "QUA" gives
        // column 3, which is stored as 4.
        if (coluna > 0)
            dados.horario.push_back({turma, materia, coluna + 1, p.FieldByName("AULAS").asInteger()});
    } else if (tipo == "P") {
        dados.dias.push_back({turma, materia, bimestre, p.FieldByName("DATAAULA").asDateTime(),
                              p.FieldByName("AULAS").asInteger(), p.FieldByName("CONTEUDOS").asInteger()});
    } else if (tipo == "B") {
        // A period code that PeriodoBimestral rejects is dropped here. For an accepted code, the
        // bimester is its first digit, so "3" gives 3.
        if (PeriodoBimestral(bimestre))
            dados.lancados.push_back({turma, materia, bimestre[0] - '0'});
    } else if (tipo == "A") {
        dados.avaliacoes.push_back({turma, materia, bimestre, p.FieldByName("AVALIACAO").asInteger(),
                                    p.FieldByName("NOMECLATURA").asString(),
                                    p.FieldByName("ALUNOS").asInteger()});
    }
}

} // namespace

DadosPendencias LeDadosPendencias(DataSet& materias, const DataSet& config, DataSet& pendencias) {
    DadosPendencias dados;
    for (materias.first(); !materias.eof(); materias.next())
        dados.materias.push_back(LeMateria(materias));
    for (int b = 1; b <= 4; ++b)
        dados.bimestres[b - 1] = PeriodoDoBimestre(config, std::to_string(b));
    for (pendencias.first(); !pendencias.eof(); pendencias.next())
        LeLinha(pendencias, dados);
    return dados;
}

DadosPendencias BuscaPendencias(TDM& dm, const LoginContext& login) {
    // LeDadosPendencias reads Cds_MateriaProfessor, Cds_Configuracao and Cds_Pendencias right
    // after this block, so these three calls are what fill them.
    dm.fetchTogether([&] {
        dm.Cds_Dados_MateriasdoProfessor(login.idEmpresa, login.idExercicio, login.idProfessor);
        dm.Cds_Dados_ConfiguracaodoAno(login.idEmpresa, login.idExercicio);
        dm.Cds_Dados_Pendencias(login.idEmpresa, login.idExercicio, login.idProfessor);
    });
    return LeDadosPendencias(dm.Cds_MateriaProfessor, dm.Cds_Configuracao, dm.Cds_Pendencias);
}

} // namespace cadernal
