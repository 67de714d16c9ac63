#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user: the first start listens on a socket in the
// per-user private folder; a later start asks it to show its window.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one instance; false when another
    // answered (it has been asked to come forward).
    bool claim(const QString& identifier);
    QString socketPath() const { return path_; }

Q_SIGNALS:
    // Another start asked this instance to show its window.
    void activationRequested();

private:
    QLocalServer* server_ = nullptr;
    QString path_;
};
