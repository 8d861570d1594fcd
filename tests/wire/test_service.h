#pragma once

#include "schoolserver/session_service.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

namespace cadernal::test {

// What the sessions of a TestService saw, shared with the test that made them.
struct ServiceLog {
    std::mutex mutex;
    std::string lastName;
    std::vector<Value> lastArgs;
    ParamList lastParams;
    Delta lastDelta;
    int lastMaxErrors = 0;
    int sessions = 0;
    int running = 0;     // calls in progress now, all sessions together
    int mostRunning = 0; // the most calls ever in progress at once
};

// A small session service for exercising the protocol without the school's database:
// "Dsp_Rows" answers `pCOUNT` rows; "Echo" and "EchoString" return their arguments,
// "ReverseString" reverses its text, "GeradordeID" counts (and fails for "FALHA"),
// "Deleta_NotasMateriaBimestre" answers false, "Fail" and "Crash" throw, "Exhaust" runs
// out of memory, "Sleep" waits; everything else records the call and answers true. A delta's
// deletions fail; actions run their steps without storage; the resume token "valido" resumes.
class TestService : public SessionService {
public:
    explicit TestService(std::shared_ptr<ServiceLog> log) : log_(std::move(log)) {
        const std::lock_guard lock(log_->mutex);
        ++log_->sessions;
    }

    ParamList parameters(const std::string& provider) override {
        known(provider);
        return {{"pCOUNT", ValueType::Integer, {}}, {"pNOME", ValueType::Text, {}}};
    }

    ResultSet open(const std::string& provider, const ParamList& params) override {
        known(provider);
        remember(provider, {}, params);
        ResultSet r;
        r.fields = {{"ID", ValueType::Integer, 0, true},
                    {"NOME", ValueType::Text, 100},
                    {"NOTA", ValueType::Currency},
                    {"DATAAULA", ValueType::DateTime}};
        const int count = params.empty() ? 0 : params[0].value.asInteger();
        for (int i = 1; i <= count; ++i)
            r.rows.push_back({Value(i), Value("ALUNO " + std::to_string(i)),
                              Value(Currency::fromUnits(i * 2500)),
                              Value(DateTime::fromDate(2026, 3, 2).addDays(i))});
        return r;
    }

    AppliedDelta apply(const std::string& provider, const Delta& delta, int maxErrors) override {
        known(provider);
        const std::lock_guard lock(log_->mutex);
        log_->lastName = provider;
        log_->lastDelta = delta;
        log_->lastMaxErrors = maxErrors;
        AppliedDelta applied;
        for (size_t i = 0; i < delta.rows.size(); ++i)
            if (delta.rows[i].kind == DeltaRow::Kind::Delete)
                applied.errors.push_back({i, "Registro não encontrado"});
        return applied;
    }

    Reply act(const Request& action) override { return serveSteps(action.steps); }

    bool resume(const std::string& token) override { return token == "valido"; }

    std::vector<Value> call(const std::string& method, const std::vector<Value>& args) override {
        const Running running(*log_);
        remember(method, args, {});
        if (method == "Echo" || method == "EchoString")
            return args;
        if (method == "ReverseString") {
            const std::string text = args.at(0).asString();
            return {Value(std::string(text.rbegin(), text.rend()))};
        }
        if (method == "GeradordeID") {
            if (args.at(0).asString() == "FALHA")
                throw ServerError("EDatabaseError", "Gerador 'FALHA' não existe");
            return {Value(++nextId_)};
        }
        if (method == "Deleta_NotasMateriaBimestre")
            return {Value(false)};
        if (method == "Fail")
            throw ServerError("EDatabaseError", "Falha simulada na gravação");
        if (method == "Crash")
            throw std::runtime_error("detalhe interno que não deve sair do servidor");
        if (method == "Exhaust")
            throw std::bad_alloc();
        if (method == "Sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(args.at(0).asInteger()));
            return {};
        }
        return {Value(true)};
    }

private:
    // Counts a call in progress for as long as it lives.
    class Running {
    public:
        explicit Running(ServiceLog& log) : log_(log) {
            const std::lock_guard lock(log_.mutex);
            log_.mostRunning = std::max(log_.mostRunning, ++log_.running);
        }
        ~Running() {
            const std::lock_guard lock(log_.mutex);
            --log_.running;
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        ServiceLog& log_; // where the count is kept
    };

    static void known(const std::string& provider) {
        if (provider != "Dsp_Rows")
            throw ServerError("ENotFound", "Provedor '" + provider + "' não encontrado");
    }

    void remember(const std::string& name, const std::vector<Value>& args, const ParamList& params) {
        const std::lock_guard lock(log_->mutex);
        log_->lastName = name;
        log_->lastArgs = args;
        log_->lastParams = params;
    }

    std::shared_ptr<ServiceLog> log_; // shared with the test
    int32_t nextId_ = 0;              // last key handed out by "GeradordeID"
};

} // namespace cadernal::test
