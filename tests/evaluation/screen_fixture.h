#pragma once

#include "evaluation_fixture.h"

#include "tests/support/link_cutter.h"
#include "tests/ui/modal_steps.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace cadernal::testing {

// The evaluation screens on a live school with the fixtures given, the message boxes scripted.
struct EvaluationScreenTest : EvaluationTest {
    ScriptedDialogs dialogs;

    // Loads the fixtures over evaluation_school.sql before the login.
    void SetUpWith(std::initializer_list<const char*> fixtures) {
        live.school().loadFixture("evaluation_school.sql");
        for (const char* f : fixtures)
            live.school().loadFixture(f);
        DataModuleTest::SetUp();
    }
    void TearDown() override {
        Selecao() = ClassSelection{};
        DataModuleTest::TearDown();
    }

    QString Ultima() const { return dialogs.shown().isEmpty() ? QString() : dialogs.shown().back().text; }

    // One number read straight from the database.
    int64_t Conta(const std::string& sql) {
        const QueryResult r = live.school().storage()->query(sql);
        return r.rows.at(0).at(0).isNull() ? 0 : r.rows.at(0).at(0).asInteger();
    }
    // One value read straight from the database, as text ("" for null).
    std::string Valor(const std::string& sql) {
        const QueryResult r = live.school().storage()->query(sql);
        return r.rows.empty() || r.rows.at(0).at(0).isNull() ? std::string() : r.rows.at(0).at(0).asString();
    }
};

} // namespace cadernal::testing
