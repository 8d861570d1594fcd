#pragma once

#include "common/currency.h"
#include "evaluation/evaluation_sheet.h"
#include "grading/concept_rules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadernal {

// A row of the closing list (Cds_DadosTemp) as the closing judges it.
struct EstadoDaMateria {
    int32_t fechado = 0;      // FECHADO of the distributed record: entry closed
    int32_t lancado = 0;      // LANCADO of the distributed record: already on the grade stub
    int32_t fechadoFalta = 0; // FECHADOFALTA: the lessons given reached the planned ones
};

// Whether the closing takes the subject: entry closed, not launched, and with
// FECHAMENTOCOMPLETOPROF also every planned lesson given.
bool MateriaElegivel(const EstadoDaMateria& estado, bool fechamentoCompleto);

// Label5's text for the configured closing mode.
std::string TextoDoModoDeFechamento(bool fechamentoCompleto);

// The planned and given lessons of the bimester as the list shows them ("A. P.", "F. F.").
struct AulasDoBimestre {
    std::optional<int32_t> pendentes; // planned minus given; none without a lessons row
    int32_t fechadoFalta = 0;         // 1 when the given reached the planned
};
AulasDoBimestre AulasPendentes(bool temAulas, int32_t previstas, int32_t dadas);

// A student's marks record of the bimester (Cds_NotasAvaliacao).
struct NotasDoAluno {
    bool lancado = false;                                      // LANCADO 1: already carried
    std::array<std::optional<Currency>, kAvaliacoes> pontos{}; // PONTOS1..8
    std::array<std::string, kAvaliacoes> conceitos{};          // PONTOC1..8
};

// What the grade stub holds for a student and bimester: the grade record's grade and absences.
struct NotaDoCanhoto {
    std::optional<Currency> pontos; // PONTOS
    std::string conceito;           // PONTOC
    std::optional<int32_t> faltas;  // FALTAS

    bool operator==(const NotaDoCanhoto&) const = default;
};

// One student the subject includes, with what was read of him.
struct AlunoDoFechamento {
    int32_t idAluno = 0;
    std::string chamada;
    std::string nome;
    std::optional<NotasDoAluno> notas;       // none: no marks record
    std::optional<int32_t> faltasDoBimestre; // TF of Cds_FaltasBimestre; none: no row
    std::optional<NotaDoCanhoto> gravada;    // the grade record of the bimester; none: no record
    bool temFaltasDaTurma = false;           // the class's absence record of the bimester exists
    std::optional<int32_t> faltasDaTurma;    // its FALTAS
};

// Every value a subject's closing is computed from.
struct MateriaDoFechamento {
    int32_t idTurma = 0;
    std::string sala;
    int32_t idMateria = 0;
    std::string materia;
    std::string bimestre;                     // "1" to "4"
    std::string poncon;                       // "P", "C" or empty (attendance only)
    bool travado = false;                     // TRAVADOn: the school office has locked the bimester
    bool faltasComNota = false;               // DIGFALTAGRA 1: absences go to the grade record
    std::optional<Currency> fator;            // FATORNOTA
    bool temAulas = false;                    // the class has the subject's lessons row
    std::optional<Currency> pontosDoBimestre; // its PONTOSn
    std::array<int32_t, 4> aulasDadas{};      // its AULASDADAS1..4 (empty counts 0)
    int32_t aulasComPresenca = 0;             // lessons of the bimester with stored attendance
    std::array<bool, kAvaliacoes> extra{};    // SOMAn 0: the evaluation is an extra
    bool arredondar15 = false;                // ARREDONDAR15 of the year
    TabelaDeConceitos conceitos;              // the year's concept table
    std::vector<AlunoDoFechamento> alunos;    // those the subject includes, by roll number
};

// How a student's line of the grade stub compares with what it holds now.
enum class Mudanca { Nova, Alterada, Igual };

// What the closing stores for one student.
struct FechamentoDoAluno {
    int32_t idAluno = 0;
    std::string chamada;
    std::string nome;
    std::optional<NotaDoCanhoto> antes; // the grade record now; none: a new record
    NotaDoCanhoto depois;               // the grade record's grade and absences to store
    bool comNotas = false;              // the grade came from the marks (else it is kept)
    // The class's absence record: stored when the subject keeps its absences there.
    std::optional<int32_t> faltasDaTurma;
    std::optional<int32_t> faltasDaTurmaAntes;
    // The absences the stub shows, before and after: the grade record's or the class's.
    std::optional<int32_t> faltasAntes;
    std::optional<int32_t> faltasDepois;
    Mudanca mudanca = Mudanca::Nova;
};

// A subject's closing: what it stores, or why it stores nothing.
struct FechamentoDaMateria {
    std::string recusa; // the teacher's message when the subject cannot be closed; empty otherwise
    std::vector<FechamentoDoAluno> alunos;
    std::optional<int32_t> aulasDadas; // the bimester's lessons given to store; none: untouched

    bool recusada() const { return !recusa.empty(); }
};

// The closing of one subject over the values read. A bimester the school has locked is refused
// (the server would refuse its writes), and so is a points subject whose factor cannot divide or
// whose bimester has no points (nothing would be right to store). A student with
// a marks record not yet launched gets the grade G (points) or the letter of the average
// (concepts; kept when no letter counts), his grade record's absences 0; every student gets a
// grade record. Absences: with DIGFALTAGRA the grade record takes the bimester's count (kept
// without one); otherwise, once the subject has lessons given, the class's absence record
// takes it (0 without one). Lessons given: the lessons with stored attendance, when the lessons
// row already counts any.
FechamentoDaMateria CalculaFechamento(const MateriaDoFechamento& materia);

// The preview's texts: a grade ("7.5", a letter, or empty), absences and a change.
std::string TextoDaNota(const std::optional<NotaDoCanhoto>& nota, const std::string& poncon);
std::string TextoDasFaltas(const std::optional<int32_t>& faltas);
std::string TextoDaMudanca(Mudanca mudanca);

// "1º Bimestre" of a bimester code, as the closing's messages name it.
std::string NomeDoBimestre(const std::string& bimestre);

} // namespace cadernal
