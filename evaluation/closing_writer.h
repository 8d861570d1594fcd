#pragma once

#include "evaluation/closing_reads.h"
#include "evaluation/closing_rules.h"

namespace cadernal {

class TDM;

// Stores one subject's closing as one action, all or nothing: its grade records, the class's
// absence records and lessons given, the delivered flag, the distributed record launched and
// both stamps (marks and attendance launched). The rows are edited in the lists the closing
// read, which take the stored keys when the action succeeds. A failure raises the server's
// refusal (ServerError) or the lost link (TransportError); the server then holds nothing of
// the subject, or (a lost answer) all of it, and the rerun of the closing completes it.
void GravaFechamento(TDM& dm, ClosingReads& leituras, const MateriaDoFechamento& materia,
                     const FechamentoDaMateria& fechamento);

} // namespace cadernal
