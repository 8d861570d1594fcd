#pragma once

// Version 3: what outlives a connection. The actions each teacher's sessions applied, by the
// client's id, with the reply they got (an action sent again is answered from here, never applied
// twice), and the resume tokens of logins, kept only as their SHA-256.
namespace cadernal::schema {

inline constexpr const char* kVersion3 = R"SQL(
CREATE TABLE acao_aplicada (
  ID_PROFESSOR INTEGER NOT NULL, ID_ACAO TEXT NOT NULL, RESPOSTA BLOB NOT NULL, CRIADO TEXT NOT NULL,
  PRIMARY KEY (ID_PROFESSOR, ID_ACAO));
CREATE INDEX acao_aplicada_criado ON acao_aplicada (CRIADO);
CREATE TABLE retomada (
  HASH BLOB PRIMARY KEY, ID_PROFESSOR INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL,
  ID_EXERCICIO INTEGER NOT NULL, EXPIRA TEXT NOT NULL);
CREATE INDEX retomada_professor ON retomada (ID_PROFESSOR);
CREATE INDEX retomada_expira ON retomada (EXPIRA);
)SQL";

} // namespace cadernal::schema
