/*
 * Reads students' grade records into a map keyed by class, student, call number and period code,
 * then copies them into a grade sheet row. daTurma reads the class's own records and takes their
 * absences either from the grade record or from the matching absence record; dosQueSairam adds the
 * records kept under other classes. Adiciona_NotaseFaltas walks the periods in PeriodosDoAluno
 * order and looks each one up with busca. It writes points or concepts and absences into that
 * period's columns, while gathering bimester and semester values for the annual totals used when
 * there is no annual record. The reads must come before the row is filled, and a later read of the
 * same key replaces the earlier one.
 */
#include "grades/grade_records.h"

#include "grading/grade_sheet_rules.h"

#include <array>

namespace cadernal {

namespace {

// A null field gives no value, so a missing grade is kept apart from a zero grade.
std::optional<Currency> Nota(const DataSet& d, const char* campo) {
    const Field& f = d.FieldByName(campo);
    return f.isNull() ? std::nullopt : std::optional<Currency>(f.asCurrency());
}

std::optional<int> Faltas(const Field& f) {
    return f.isNull() ? std::nullopt : std::optional<int>(f.asInteger());
}

// Absences are not read here; each caller sets them by the subject's rule.
RegistroDoPeriodo Le(const DataSet& d) {
    RegistroDoPeriodo r;
    r.pontos = Nota(d, "PONTOS");
    r.pontrec = Nota(d, "PONTREC");
    r.pontrec1 = Nota(d, "PONTREC1");
    r.pontoc = d.FieldByName("PONTOC").asString();
    r.ponrecc = d.FieldByName("PONRECC").asString();
    r.ponrecc1 = d.FieldByName("PONRECC1").asString();
    r.resultado = d.FieldByName("RESULTADO").asString();
    return r;
}

// The sheet's columns of a period code: "1".."4" their number, "R" and "F" the semesters,
// "O" the annual ones.
struct Colunas {
    std::string pontos, recuperacao, conceito, conceitoRec, faltas;
};

// For example, "R" gives PONTOSS1, PONTOSS1R, PONTOCS1, PONTOCS1R and FALTASS1, and "2" gives
// PONTOS2 and so on. For "O" the names are built but never used: the annual branch writes the "T"
// columns instead.
Colunas ColunasDo(const std::string& codigo) {
    const std::string n = codigo == "R" ? "S1" : codigo == "F" ? "S2" : codigo;
    return {"PONTOS" + n, "PONTOS" + n + "R", "PONTOC" + n, "PONTOC" + n + "R", "FALTAS" + n};
}

void Texto(DataSet& folha, const std::string& campo, const std::string& valor) {
    folha.FieldByName(campo).setAsString(valor);
}

} // namespace

void RegistrosDeNotas::daTurma(DataSet& notas, DataSet& notaFaltas, bool digitaFalta) {
    // The absences are gathered first, so that each grade record can find its own by the same
    // four-part key.
    std::map<Chave, std::optional<int>> faltas;
    // Read only when the subject keeps absences off the grade record.
    if (!digitaFalta && notaFaltas.active())
        for (notaFaltas.first(); !notaFaltas.eof(); notaFaltas.next())
            faltas[{
                notaFaltas.FieldByName("ID_TURMA").asInteger(),
                notaFaltas.FieldByName("ID_ALUNO").asInteger(), notaFaltas.FieldByName("CHAMADA").asString(),
                notaFaltas.FieldByName("BIMESTRE").asString()}] = Faltas(notaFaltas.FieldByName("FALTAS"));
    if (!notas.active())
        return;
    for (notas.first(); !notas.eof(); notas.next()) {
        const Chave chave{notas.FieldByName("ID_TURMA").asInteger(),
                          notas.FieldByName("ID_ALUNO").asInteger(), notas.FieldByName("CHAMADA").asString(),
                          notas.FieldByName("BIMESTRE").asString()};
        RegistroDoPeriodo r = Le(notas);
        if (digitaFalta) {
            r.faltas = Faltas(notas.FieldByName("FALTAS"));
        } else if (const auto f = faltas.find(chave); f != faltas.end()) {
            r.faltas = f->second;
        }
        // A repeated key keeps the last row read.
        registros_[chave] = r;
    }
}

void RegistrosDeNotas::dosQueSairam(DataSet& digitacao, int32_t idTurma) {
    if (!digitacao.active())
        return;
    for (digitacao.first(); !digitacao.eof(); digitacao.next()) {
        const int32_t turma = digitacao.FieldByName("ID_TURMA").asInteger();
        // Skipping the class's own rows keeps daTurma's records, and their absences, from being
        // replaced.
        if (turma == idTurma)
            continue; // the class's own records come from Cds_Notas
        RegistroDoPeriodo r = Le(digitacao);
        r.faltas = Faltas(digitacao.FieldByName("FALTAS"));
        registros_[{turma, digitacao.FieldByName("ID_ALUNO").asInteger(),
                    digitacao.FieldByName("CHAMADA").asString(),
                    digitacao.FieldByName("BIMESTRE").asString()}] = r;
    }
}

const RegistroDoPeriodo* RegistrosDeNotas::busca(int32_t turma, int32_t aluno, const std::string& chamada,
                                                 const std::string& codigo) const {
    const auto r = registros_.find({turma, aluno, chamada, codigo});
    return r == registros_.end() ? nullptr : &r->second;
}

// For example, four terms closing by semesters give 1, 2, R, 3, 4, F, O, and three terms without
// semesters give 1, 2, 3, O.
std::vector<std::string> PeriodosDoAluno(const FlagsDaMateria& flags) {
    std::vector<std::string> codigos;
    if (flags.quantBim > 0)
        codigos.push_back("1");
    if (flags.quantBim > 1)
        codigos.push_back("2");
    if (flags.fechamentoSemestral)
        codigos.push_back("R");
    if (flags.quantBim > 2)
        codigos.push_back("3");
    if (flags.quantBim > 3)
        codigos.push_back("4");
    if (flags.fechamentoSemestral)
        codigos.push_back("F");
    // "O" comes last, so every bimester and semester has fed `doAno` before the annual columns are
    // written.
    codigos.push_back("O");
    return codigos;
}

void Adiciona_NotaseFaltas(DataSet& folha, const RegistrosDeNotas& registros, const FlagsDaMateria& flags,
                           int32_t turma, int32_t aluno, const std::string& chamada) {
    const bool pontos = flags.poncon == "P";
    const bool conceitos = flags.poncon == "C";
    NotasDoAno doAno;
    // Slots 0..3 hold bimesters 1..4; a slot with no record stays empty.
    std::array<std::optional<int>, 4> faltasDosBimestres;
    const RegistroDoPeriodo* ultimo = nullptr;
    for (const std::string& codigo : PeriodosDoAluno(flags)) {
        const RegistroDoPeriodo* r = registros.busca(turma, aluno, chamada, codigo);
        const Colunas c = ColunasDo(codigo);
        const bool anual = codigo == "O";
        const bool semestre = codigo == "R" || codigo == "F";
        if (!r) {
            // Without an annual record the totals come from the running values: PONTOST only for
            // points subjects, FALTAST always.
            if (anual) {
                if (pontos)
                    folha.FieldByName("PONTOST").setAsCurrency(
                        TotalDePontos(doAno, flags.fechamentoSemestral));
                folha.FieldByName("FALTAST").setAsInteger(TotalDeFaltas(faltasDosBimestres));
            }
            continue;
        }
        // The last record found in period order supplies RESULTADO, so the annual record's result
        // wins when it exists.
        ultimo = r;
        if (r->faltas)
            folha.FieldByName(anual ? "FALTAST" : c.faltas).setAsInteger(*r->faltas);
        const NotaDoPeriodo nota{r->pontos, r->pontrec};
        if (anual) {
            if (pontos) {
                // A missing annual grade is written as a zero Currency, while the recoveries are
                // written only when present.
                folha.FieldByName("PONTOST").setAsCurrency(r->pontos.value_or(Currency()));
                if (r->pontrec)
                    folha.FieldByName("PONTOST1").setAsCurrency(*r->pontrec);
                if (flags.fechamentoFinal2 && r->pontrec1)
                    folha.FieldByName("PONTOST2").setAsCurrency(*r->pontrec1);
            } else if (conceitos) {
                Texto(folha, "PONTOCT", r->pontoc);
                Texto(folha, "PONTOCT1", r->ponrecc);
                if (flags.fechamentoFinal2)
                    Texto(folha, "PONTOCT2", r->ponrecc1);
            }
            continue;
        }
        // A bimester's recovery is shown only when the subject closes by bimesters, and a
        // semester's only when it closes by semesters.
        const bool comRecuperacao = semestre ? flags.fechamentoSemestral : flags.fechamentoBimestral;
        if (pontos) {
            folha.FieldByName(c.pontos).setAsCurrency(r->pontos.value_or(Currency()));
            if (comRecuperacao && r->pontrec)
                folha.FieldByName(c.recuperacao).setAsCurrency(*r->pontrec);
        } else if (conceitos) {
            Texto(folha, c.conceito, r->pontoc);
            if (comRecuperacao)
                Texto(folha, c.conceitoRec, r->ponrecc);
        }
        if (codigo == "R")
            doAno.semestre1 = nota;
        else if (codigo == "F")
            doAno.semestre2 = nota;
        else {
            // The codes '1'..'4' map to the slots 0..3.
            doAno.bimestres[codigo[0] - '1'] = nota;
            faltasDosBimestres[codigo[0] - '1'] = r->faltas;
        }
    }
    // A student with no records at all gets an empty result.
    folha.FieldByName("RESULTADO").setAsString(ultimo ? ultimo->resultado : std::string());
}

} // namespace cadernal
