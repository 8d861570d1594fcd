#pragma once

#include "app/link_watch.h"
#include "journal/journal.h"
#include "journal/journal_sender.h"
#include "server/login_context.h"

#include <QObject>
#include <QString>

#include <memory>

class QLabel;
class QWidget;

namespace cadernal {

class TDM;

// The logged teacher's pending saves in the program: opens the teacher's journal after a login
// (one file per server, school, year and teacher in the settings folder) and lends it to the data
// module, so that attendance, content and evaluation marks saved while the server cannot be
// reached wait there. They are sent in order before anything else reaches the server (the data
// module's beforeAction: the first request that finds the link back), after the login and by
// "Enviar pendentes"; the status bar's label counts them. Refusals are told once, after the
// sending that met them.
class PendingSaves : public QObject, public ActionJournal {
    Q_OBJECT
public:
    PendingSaves(TDM& dm, QWidget* window, QLabel* status);
    ~PendingSaves() override;

    // After a login: the teacher's journal opened and what waits sent. A journal that cannot be
    // opened is told; saves then fail as before, nothing is lost.
    void abre(const QString& settingsFolder, const LoginContext& login);
    // Before a change of user: the journal is closed, its saves kept for the teacher's next login.
    void fecha();

    // Sends what waits; with `conta` the teacher is told how it went, even when nothing went.
    void envia(bool conta);
    // Closing the program: asks first when saves are still pending (after one more try to send
    // them); answers whether the program may close. They stay in the journal either way.
    bool podeFechar();

    Journal* journal() { return journal_.get(); }
    int pendentes() const { return pendentes_; }
    int recusados() const { return recusados_; }

    // ActionJournal: a save the data module could not send.
    void keep(const PendingAction& action) override;
    bool waiting() const override { return pendentes_ > 0; }
    bool knows(int32_t placeholder) const override { return journal_ && journal_->knows(placeholder); }
    int32_t lowestPlaceholder() const override { return journal_ ? journal_->lowestPlaceholder() : 0; }

signals:
    // The counts changed (a save kept, sent, refused or discarded).
    void changed();

public slots:
    // Counts the journal again and shows the counts.
    void atualiza();

private:
    // Shows the counts in the status bar and tells who listens; watches for the link while saves
    // wait.
    void mostra();
    // The link answered a knock: what waits is sent without asking anything of the teacher (a lost
    // login is renewed by the teacher's next request, not by a dialog out of nowhere).
    void enviaSemPerguntar();

    TDM& dm_;
    QWidget* window_;
    QLabel* status_;
    std::unique_ptr<Journal> journal_;
    std::unique_ptr<JournalSender> sender_;
    LinkWatch vigia_;
    int pendentes_ = 0;
    int recusados_ = 0;
};

// The status bar's words for the counts; empty when nothing waits.
QString TextoPendentes(int pendentes, int recusados);

} // namespace cadernal
