#pragma once

#include "startup/ASLoginStartItem.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class FolderWatch;

using LoginStartItems = QList<std::shared_ptr<ASLoginStartItem>>;

// The user's login items as rows. Every refresh reads the platform's list
// again on the "startup" queue; adding and removing go through the same
// queue and are then read back. Lives on the main thread.
class StartupItems : public QObject {
    Q_OBJECT
public:
    explicit StartupItems(QObject* parent = nullptr);
    ~StartupItems() override;

    const LoginStartItems& allItems() const { return allItems_; }
    bool isScan() const { return isScan_; }

    // Starts following changes made elsewhere (another tool, the desktop's
    // own settings); each change refreshes the rows.
    void getAllItmes();
    // Empties the rows and reads them again; ignored while a scan runs.
    void updateLoginItemsList();
    void addItem(const QString& path);
    // Removes the login item this row stands for.
    void removeItem(const std::shared_ptr<ASLoginStartItem>& item);

    // The folder the file chooser opens in: the last applications folder
    // that exists.
    static QString chooserStartFolder();
    // The platform's list as rows; for the command line and benchmarks.
    static ResultOf<LoginStartItems> scan();

signals:
    // The rows were emptied or replaced.
    void itemsChanged();
    // A scan ended (with or without rows).
    void scanFinished();
    // An add or remove failed; the message says why.
    void actionFailed(const QString& message);

private:
    // A refresh that is not lost when it comes during a scan: it runs once
    // that scan has ended, so the rows end up showing the latest list.
    void refreshAfterChange();

    LoginStartItems allItems_;
    bool isScan_ = false;
    bool changedDuringScan_ = false;
    FolderWatch* watch_;
};
