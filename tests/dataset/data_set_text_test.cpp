/*
 * Checks how a Field turns values into text and back. This covers custom onGetText and onSetText
 * handlers, the default display and edit texts for each type and format, and calculated fields
 * filled by onCalcFields, including how often that handler runs. TotalSheet builds a three-row
 * sheet whose NOTATOTAL comes from two point fields.
 */
#include "common/my_error.h"
#include "common/rounding.h"
#include "dataset/data_set.h"
#include "dataset/data_set_error.h"
#include "sheet.h"

#include <gtest/gtest.h>

using namespace cadernal;
using namespace cadernal::test;

namespace {

// The presence code shown and typed as the attendance sheet does it.
void bindPresenceTexts(Field& presente) {
    // Null and 0 both show as F, and any code outside 0 to 2 shows as empty text.
    presente.onGetText = [](const Field& f, bool) -> std::string {
        if (f.isNull())
            return "F";
        switch (f.asInteger()) {
        case 0:
            return "F";
        case 1:
            return ".";
        case 2:
            return "FJ";
        default:
            return "";
        }
    };
    // Any text other than the three exact codes, lowercase fj included, clears the field to null.
    presente.onSetText = [](Field& f, const std::string& text) {
        if (text == "F")
            f.setValue(0);
        else if (text == ".")
            f.setValue(1);
        else if (text == "FJ")
            f.setValue(2);
        else
            f.clear();
    };
}

} // namespace

// textAt reads row 1 through the same handler. The last typed text, x, left the field null, which
// shows as F.
TEST(FieldText, GetAndSetTextHandlersTurnCodesIntoWordsAndBack) {
    DataSet ds("Cds_DigitacaoPresenca");
    declareSheet(ds);
    bindPresenceTexts(ds.FieldByName("PRESENTE"));
    ds.createDataSet();
    ds.append();
    ds.FieldByName("CHAMADA").setValue("01");
    Field& presente = ds.FieldByName("PRESENTE");
    const std::pair<Value, const char*> shown[] = {
        {Value(), "F"}, {Value(0), "F"}, {Value(1), "."}, {Value(2), "FJ"}, {Value(3), ""}, {Value(7), ""},
    };
    for (const auto& [stored, text] : shown) {
        presente.setValue(stored);
        EXPECT_EQ(presente.text(), text) << stored.asString();
    }
    const std::pair<const char*, Value> typed[] = {
        {"F", Value(0)}, {".", Value(1)}, {"FJ", Value(2)}, {"fj", Value()}, {"x", Value()},
    };
    for (const auto& [text, stored] : typed) {
        presente.setValue(1);
        presente.setText(text);
        EXPECT_EQ(presente.value(), stored) << text;
    }
    ds.post();
    EXPECT_EQ(ds.textAt(1, presente), "F");
}

// The display text follows displayFormat, while editText follows editFormat or, without one, the
// stored value. PONTOS 7.45 shows as 7.5 but edits as 7.45, and DESCONTO 12.5 edits as 12.5. Empty
// text stores null and shows empty. A time typed as 13:05 reads back as 13:05:00.
TEST(FieldText, DisplayAndEditTextsFollowTheTypeAndFormats) {
    DataSet ds("Cds_Texto");
    ds.addField(
        {.name = "PONTOS", .type = ValueType::Currency, .displayFormat = "0.0", .editFormat = "0.00"});
    ds.addField({.name = "DESCONTO", .type = ValueType::Float, .displayFormat = "0.00 %"});
    ds.addField({.name = "VALOR", .type = ValueType::Float, .displayFormat = "R$ 0.00"});
    ds.addField({.name = "FALTAS", .type = ValueType::Integer});
    ds.addField({.name = "DATAAULA", .type = ValueType::Date});
    ds.addField({.name = "DATA", .type = ValueType::DateTime});
    ds.addField({.name = "HORA", .type = ValueType::Time});
    ds.createDataSet();
    ds.append();
    struct Case {
        const char* field;
        const char* typed;
        const char* text;
        const char* editText;
    };
    const Case cases[] = {
        {"PONTOS", "7.45", "7.5", "7.45"},
        {"PONTOS", "", "", ""},
        {"DESCONTO", "12.5", "12.50 %", "12.5"},
        {"VALOR", "1234.5", "R$ 1234.50", "1234.5"},
        {"FALTAS", "3", "3", "3"},
        {"DATAAULA", "15/03/2026", "15/03/2026", "15/03/2026"},
        {"DATA", "02/06/2026 08:30:00", "02/06/2026 08:30:00", "02/06/2026 08:30:00"},
        {"DATA", "02/06/2026", "02/06/2026", "02/06/2026"},
        {"HORA", "13:05", "13:05:00", "13:05:00"},
    };
    for (const Case& c : cases) {
        Field& f = ds.FieldByName(c.field);
        f.setText(c.typed);
        EXPECT_EQ(f.text(), c.text) << c.field << " " << c.typed;
        EXPECT_EQ(f.editText(), c.editText) << c.field << " " << c.typed;
    }
    // A date-time written into a date field keeps only the day.
    ds.FieldByName("DATAAULA").setValue(Value(DateTime(46096, 3600000)));
    EXPECT_EQ(ds.FieldByName("DATAAULA").asDateTime(), DateTime(46096, 0));
    // An impossible date and a fractional text for an integer field both throw ConvertError.
    EXPECT_THROW(ds.FieldByName("DATAAULA").setText("31/02/2026"), ConvertError);
    EXPECT_THROW(ds.FieldByName("FALTAS").setText("2.5"), ConvertError);
}

namespace {

// The evaluation sheet's total: the sum of the points, rounded to one decimal,
// empty when not above zero.
class TotalSheet : public ::testing::Test {
protected:
    // The handler counts its calls. Row 01 sums 3.25 + 4.2 = 7.45, which rounds to 7.5. Row 02's
    // two nulls sum to no more than zero, so the total stays unset. Row 03 gives 10.0.
    void SetUp() override {
        ds.addField({.name = "CHAMADA", .type = ValueType::Text, .size = 2});
        ds.addField({.name = "PONTOS1", .type = ValueType::Currency});
        ds.addField({.name = "PONTOS2", .type = ValueType::Currency});
        ds.addCalculatedField({.name = "NOTATOTAL", .type = ValueType::Float, .displayFormat = "0.0"});
        ds.onCalcFields = [this](DataSet& d) {
            ++calculations;
            const double sum = d.FieldByName("PONTOS1").asFloat() + d.FieldByName("PONTOS2").asFloat();
            if (sum > 0)
                d.FieldByName("NOTATOTAL").setValue(ArredondaValor(1, sum));
        };
        ds.createDataSet();
        addRow("01", Value(Currency::parse("3.25")), Value(Currency::parse("4.2")));
        addRow("02", Value(), Value());
        addRow("03", Value(Currency::parse("10")), Value());
    }
    void addRow(const char* chamada, Value p1, Value p2) {
        ds.append();
        ds.FieldByName("CHAMADA").setValue(chamada);
        ds.FieldByName("PONTOS1").setValue(p1);
        ds.FieldByName("PONTOS2").setValue(p2);
        ds.post();
    }
    DataSet ds{"Cds_DigitacaoNotaAvaliacao"};
    int calculations = 0;
};

} // namespace

// textAt(1, total) computes row 1's total without moving the cursor, which stays on row 03 where
// the loop ended.
TEST_F(TotalSheet, CalculatedFieldsAreComputedForEveryRowRead) {
    Field& total = ds.FieldByName("NOTATOTAL");
    std::vector<std::string> shown;
    for (ds.first(); !ds.eof(); ds.next())
        shown.push_back(total.text());
    EXPECT_EQ(shown, (std::vector<std::string>{"7.5", "", "10.0"}));
    EXPECT_EQ(ds.textAt(1, total), "7.5");
    EXPECT_EQ(ds.FieldByName("CHAMADA").asString(), "03"); // reading another row kept the cursor
    EXPECT_EQ(total.text(), "10.0");
}

// While editing, the total follows the unposted value: 3.25 + 1 = 4.25, which rounds to 4.3.
// cancel brings back 7.5.
TEST_F(TotalSheet, CalculatedFieldsFollowTheRowBeingEdited) {
    ds.first();
    ds.edit();
    ds.FieldByName("PONTOS2").setValue(Value(Currency::parse("1")));
    EXPECT_DOUBLE_EQ(ds.FieldByName("NOTATOTAL").asFloat(), 4.3);
    ds.cancel();
    EXPECT_DOUBLE_EQ(ds.FieldByName("NOTATOTAL").asFloat(), 7.5);
}

// Writing NOTATOTAL outside the handler throws. A handler that writes a stored field makes the
// next read of the calculated field throw.
TEST_F(TotalSheet, OnlyTheCalcHandlerWritesCalculatedFieldsAndItWritesNothingElse) {
    ds.first();
    ds.edit();
    EXPECT_THROW(ds.FieldByName("NOTATOTAL").setValue(1.0), DataSetError);
    ds.cancel();
    ds.onCalcFields = [](DataSet& d) { d.FieldByName("PONTOS1").setValue(0); };
    EXPECT_THROW(ds.FieldByName("NOTATOTAL").value(), DataSetError);
}

// The handler's result is kept per row: two reads on the first row run it once, and moving to the
// next row runs it again.
TEST_F(TotalSheet, ReadingTheSameRowTwiceCalculatesOnce) {
    ds.first();
    calculations = 0;
    ds.FieldByName("NOTATOTAL").value();
    ds.FieldByName("NOTATOTAL").text();
    EXPECT_EQ(calculations, 1);
    ds.next();
    ds.FieldByName("NOTATOTAL").value();
    EXPECT_EQ(calculations, 2);
}
