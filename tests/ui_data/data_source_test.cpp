/*
 * Tests that a data source re-emits each change of its dataset as its own signals, in order and
 * with their arguments, and that a post it makes itself reports a refusal. The fixture fills a
 * three-row list ordered by NOME and connects every signal to a lambda that appends a short label
 * to heard; each case clears heard, acts, and compares the labels.
 */
#include "dataset/data_set.h"
#include "ui/data/data_source.h"
#include "ui/scripted_dialogs.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace cadernal {
namespace {

// A three-row list ordered by NOME, with a data source recording its signals.
class Signals : public ::testing::Test {
protected:
    void SetUp() override {
        ds.addField({.name = "NOME", .type = ValueType::Text, .size = 10, .required = true});
        ds.addIndex("Idx1", "NOME");
        ds.setIndexName("Idx1");
        ds.createDataSet();
        for (const char* nome : {"Ana", "Bia", "Caio"}) {
            ds.append();
            ds.FieldByName("NOME").setValue(nome);
            ds.post();
        }
        ds.first();
        source.setDataSet(&ds);
        // Labels carry the record number or field name the signal passes, so both the order and
        // the arguments are compared.
        QObject::connect(&source, &DataSource::opened, [this] { heard << "opened"; });
        QObject::connect(&source, &DataSource::closed, [this] { heard << "closed"; });
        QObject::connect(&source, &DataSource::refreshed, [this] { heard << "refreshed"; });
        QObject::connect(&source, &DataSource::scrolled, [this] { heard << "scrolled"; });
        QObject::connect(&source, &DataSource::editing, [this] { heard << "editing"; });
        QObject::connect(&source, &DataSource::posted,
                         [this](int recNo) { heard << QString("posted %1").arg(recNo); });
        QObject::connect(&source, &DataSource::rowInserted,
                         [this](int recNo) { heard << QString("inserted %1").arg(recNo); });
        QObject::connect(&source, &DataSource::rowRemoved,
                         [this](int recNo) { heard << QString("removed %1").arg(recNo); });
        QObject::connect(&source, &DataSource::fieldChanged, [this](const Field* f) {
            heard << QString::fromStdString("field " + f->fieldName());
        });
    }

    void setNome(const char* nome) { ds.FieldByName("NOME").setValue(nome); }

    DataSet ds{"Cds_Alunos"};
    DataSource source;
    QStringList heard;
};

TEST_F(Signals, EachDatasetChangeIsReEmitted) {
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList expected;
    } cases[] = {
        {"scroll", [&] { ds.next(); }, {"scrolled"}},
        {"edit and post in place",
         [&] {
             ds.edit();
             setNome("Ada");
             ds.post();
         },
         {"editing", "field NOME", "posted 1"}},
        {"a post that moves the row",
         [&] {
             // The first record, Ada, renamed Zeca sorts behind Bia and Caio under Idx1, so the
             // rows are refreshed before the post reports record 3.
             ds.edit();
             setNome("Zeca");
             ds.post();
         },
         {"editing", "field NOME", "refreshed", "posted 3"}},
        {"cancel is not a post",
         [&] {
             // Starts on Bia; the cancel drops the edit, so the rows stay Bia, Caio, Zeca.
             ds.edit();
             setNome("Ada");
             ds.cancel();
         },
         {"editing", "field NOME"}},
        {"append and post",
         [&] {
             // Beto sorts ahead of Bia under Idx1, so the new row is inserted and posted as record
             // 1.
             ds.append();
             setNome("Beto");
             ds.post();
         },
         {"editing", "field NOME", "inserted 1", "posted 1"}},
        {"delete", [&] { ds.remove(); }, {"removed 1", "scrolled"}},
        {"reorder", [&] { ds.setIndexName(""); }, {"refreshed"}},
        {"close and create",
         [&] {
             ds.close();
             ds.createDataSet();
         },
         {"closed", "opened"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        c.act();
        EXPECT_EQ(heard, c.expected);
        // Returns to the first record so each case starts there; the scroll this causes is heard
        // after the comparison and cleared by the next case.
        ds.first();
    }
}

TEST_F(Signals, ARefusedPostIsShownAndKeepsTheEdit) {
    ScriptedDialogs dialogs;
    ds.edit();
    // NOME is required, so clearing it makes the next post fail validation.
    ds.FieldByName("NOME").clear();
    // The refusal comes back as false, the scripted dialogs record the required-field message, and
    // the dataset stays in Edit.
    EXPECT_FALSE(source.post());
    EXPECT_EQ(dialogs.texts(), QStringList({"O campo 'NOME' deve ter um valor"}));
    EXPECT_EQ(ds.state(), DataSetState::Edit);
}

} // namespace
} // namespace cadernal
