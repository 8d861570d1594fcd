/*
 * Turns the configuration's bimester dates and a subject's term count into the periods the screens
 * list, with their codes, list positions and day ranges. It also checks typed lesson dates against
 * those periods. CodigoPeriodo maps item texts to codes and IndicePeriodo maps codes to list
 * positions, so both must agree with the order ListaPeriodos builds. Dates are read by field names
 * built from the code, such as DATAINI_2B, from the configuration dataset's current row.
 */
#include "classroom/period_rules.h"

#include "common/date_time.h"

namespace cadernal {

namespace {

// No date when the configuration is closed or empty, or the field is null; the time of day is
// dropped.
std::optional<DateTime> Dia(const DataSet& config, const std::string& name) {
    if (!config.active() || config.isEmpty())
        return std::nullopt;
    const Field& field = config.FieldByName(name);
    if (field.isNull())
        return std::nullopt;
    return field.asDateTime().date();
}

// Example: primeiro '1' and ultimo '2' read DATAINI_1B and DATAFIN_2B; if either is missing there
// is no period.
std::optional<Periodo> Entre(const DataSet& config, char primeiro, char ultimo) {
    const auto inicio = Dia(config, std::string("DATAINI_") + primeiro + "B");
    const auto fim = Dia(config, std::string("DATAFIN_") + ultimo + "B");
    if (!inicio || !fim)
        return std::nullopt;
    return Periodo{*inicio, *fim};
}

} // namespace

bool PeriodoBimestral(const std::string& codigo) {
    // Only a single character from '1' to '4' counts; "10" and "" are not bimesters.
    return codigo.size() == 1 && codigo[0] >= '1' && codigo[0] <= '4';
}

bool PeriodoSemestral(const std::string& codigo) {
    return codigo == "R" || codigo == "F";
}

std::vector<std::string> ListaPeriodos(int quantBim, bool fechamentoSemestral) {
    switch (quantBim) {
    case 1:
        return {"1º BIMESTRE"};
    case 2:
        return {"1º BIMESTRE", "2º BIMESTRE"};
    case 3:
        return {"1º TRIMESTRE", "2º TRIMESTRE", "3º TRIMESTRE"};
    case 4:
        // Each semester item follows its second bimester: 1º SEMESTRE comes after the 2nd and 2º
        // SEMESTRE after the 4th.
        if (fechamentoSemestral)
            return {"1º BIMESTRE", "2º BIMESTRE", "1º SEMESTRE", "3º BIMESTRE", "4º BIMESTRE", "2º SEMESTRE"};
        return {"1º BIMESTRE", "2º BIMESTRE", "3º BIMESTRE", "4º BIMESTRE"};
    // Any other count, 0 included, gives no periods.
    default:
        return {};
    }
}

// Three-term subjects share the codes 1 to 3 with bimesters.
std::string CodigoPeriodo(const std::string& item) {
    if (item == "1º BIMESTRE" || item == "1º TRIMESTRE")
        return "1";
    if (item == "2º BIMESTRE" || item == "2º TRIMESTRE")
        return "2";
    if (item == "3º BIMESTRE" || item == "3º TRIMESTRE")
        return "3";
    if (item == "4º BIMESTRE")
        return "4";
    if (item == "1º SEMESTRE")
        return "R";
    if (item == "2º SEMESTRE")
        return "F";
    return {};
}

// Example with semesters: the list is 1, 2, R, 3, 4, F at positions 0 to 5, so "3" gives 2+1=3.
// Without semesters "3" gives 2 and "4" gives 3. "R" and "F" give 2 and 5 whatever the flag.
int IndicePeriodo(const std::string& codigo, bool fechamentoSemestral) {
    const int depoisDoSemestre = fechamentoSemestral ? 1 : 0;
    if (codigo == "1")
        return 0;
    if (codigo == "2")
        return 1;
    if (codigo == "R")
        return 2;
    if (codigo == "3")
        return 2 + depoisDoSemestre;
    if (codigo == "4")
        return 3 + depoisDoSemestre;
    if (codigo == "F")
        return 5;
    return -1;
}

std::optional<Periodo> PeriodoDoBimestre(const DataSet& config, const std::string& codigo) {
    if (!PeriodoBimestral(codigo))
        return std::nullopt;
    return Entre(config, codigo[0], codigo[0]);
}

std::optional<Periodo> PeriodoDoConteudo(const DataSet& config, const std::string& codigo) {
    // A semester spans its two bimesters: R runs from DATAINI_1B to DATAFIN_2B and F from
    // DATAINI_3B to DATAFIN_4B.
    if (codigo == "R")
        return Entre(config, '1', '2');
    if (codigo == "F")
        return Entre(config, '3', '4');
    return PeriodoDoBimestre(config, codigo);
}

std::string TextoPeriodo(const Periodo& periodo) {
    return "[[ " + periodo.inicio.dateText() + " até " + periodo.fim.dateText() + " ]]";
}

std::string DiaDaSemana(DateTime date) {
    static const char* const nomes[] = {"Domingo",      "Segunda-Feira", "Terça-Feira", "Quarta-Feira",
                                        "Quinta-Feira", "Sexta_Feira",   "Sábado"};
    // Indexed by dayOfWeek minus one: 1 gives Domingo and 7 gives Sábado.
    return nomes[date.dayOfWeek() - 1];
}

ChecagemData ChecaDataAula(const DataSet& config, const std::string& codigo, DateTime data) {
    // Semester codes and unknown codes accept any date.
    if (!PeriodoBimestral(codigo))
        return ChecagemData::Aceita;
    // A bimester whose days the school has not set yet has no range to leave.
    const auto periodo = PeriodoDoBimestre(config, codigo);
    const DateTime dia = data.date();
    // Both ends count as inside the bimester. When the school has not set the days, only the
    // after-today check applies.
    if (periodo && (dia < periodo->inicio || dia > periodo->fim))
        return ChecagemData::ForaDoBimestre;
    // A date after DataAtual is refused even when it lies inside the bimester's days.
    if (dia > DataAtual())
        return ChecagemData::DepoisDeHoje;
    return ChecagemData::Aceita;
}

std::string MensagemData(ChecagemData checagem) {
    switch (checagem) {
    case ChecagemData::ForaDoBimestre:
        return "Atenção, Data não esta dentro do período do Bimestre !!!...";
    case ChecagemData::DepoisDeHoje:
        return "Atenção, Bloqueado por data maior que a data do dia !!!...";
    case ChecagemData::Aceita:
        break;
    }
    return {};
}

std::optional<DateTime> DataDigitada(const std::string& text) {
    // Only the full ten-character mask text is parsed; a shorter, half-typed text is no date.
    if (text.size() != 10)
        return std::nullopt;
    return DateTime::parse(text);
}

bool DataEmBranco(const std::string& text) {
    // Also true for an empty string.
    return text.find_first_not_of(" /_") == std::string::npos;
}

std::string MensagemDataInvalida(const std::string& text) {
    return "Atenção, Data inválida: " + text + " !!!...";
}

bool PeriodoAberto(DataSet& distribuicao, int32_t idMateria) {
    // With no open dataset or no row for the subject, the period counts as open; with a row, it is
    // open only when LANCADO is 0.
    if (!distribuicao.active() || !distribuicao.locate("ID_MATERIA", {Value(idMateria)}))
        return true;
    return distribuicao.FieldByName("LANCADO").asInteger() == 0;
}

std::optional<DateTime> DataLimiteDeMatricula(const DataSet& config, const std::string& codigo) {
    if (!config.active() || config.isEmpty())
        return std::nullopt;
    if (PeriodoBimestral(codigo)) {
        const Field& fim = config.FieldByName("DATAFIN_" + codigo + "B");
        // A null or zero end date counts as not set.
        if (!fim.isNull() && fim.asDateTime().toDouble() > 0)
            return fim.asDateTime().date();
    }
    // Otherwise the result is whatever parsing "31/12/" followed by ANO gives; R and F always take
    // this path.
    return DateTime::parse("31/12/" + config.FieldByName("ANO").asString());
}

std::optional<DateTime> DataDiario(const DataSet& config, const std::string& codigo) {
    // A semester takes the diary date of its closing bimester.
    if (codigo == "R")
        return Dia(config, "DATADIARIO_2B");
    if (codigo == "F")
        return Dia(config, "DATADIARIO_4B");
    if (!PeriodoBimestral(codigo))
        return std::nullopt;
    return Dia(config, "DATADIARIO_" + codigo + "B");
}

} // namespace cadernal
