#pragma once

#include "cleanup/Controller.h"
#include "ops/Operation.h"

#include <QList>

// Trashes or deletes the gathered nodes of a cleanup tree, one at a time on
// the cleanup queue, each beneath the scanned folder opened again
// (Controller::removeNode). finished() lists the nodes in the order given,
// each under its path; a stop ends the run before the next node.
class CleanupRemoval : public Operation {
    Q_OBJECT
public:
    explicit CleanupRemoval(QObject* parent = nullptr) : Operation(parent) {}

    // What the next run takes, and how.
    void setItems(const QList<Controller::NodeAddress>& addresses, quint64 bytes, Controller::Removal kind);
    // Something is chosen; a protected path is refused node by node.
    Result canRun() const override;
    QString description() const override;
    // The confirmation of a deletion: it cannot be taken back.
    static QString deletionText(qsizetype items, quint64 bytes);

protected:
    Job makeJob() const override;
    Dispatch::SerialQueue& queue() const override;

private:
    QList<Controller::NodeAddress> addresses_;
    quint64 bytes_ = 0;
    Controller::Removal kind_ = Controller::Removal::Trash;
};
