#pragma once

// Version 5: the presences of one lesson side by side in their unique key. The key keeps its
// columns, the lesson's now before the student's: a lesson's save writes one stretch of the index,
// where it wrote one place per student (dozens of pages for each roll call).
namespace cadernal::schema {

inline constexpr const char* kVersion5 = R"SQL(
DROP INDEX presenca_chave;
CREATE UNIQUE INDEX presenca_chave ON presenca
  (ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, date(DATAAULA), GERMINADA, ID_ALUNO, CHAMADA);
)SQL";

} // namespace cadernal::schema
