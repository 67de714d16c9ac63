#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui {
class CleanUpViewController;
}
class DownloadViewController;

// The "Cleanup" tab: "清理" opens the Downloads dialog, "清空" empties the
// Trash (or, where that needs a permission the program lacks, leads the
// user to it).
class CleanUpViewController : public QWidget {
    Q_OBJECT
public:
    explicit CleanUpViewController(QWidget* parent = nullptr);
    ~CleanUpViewController() override;

    void cleanDownload();
    void emptyTrash();

    DownloadViewController* downloadView() const;
    // The line under the cards: why the last action did not go through.
    QString noteText() const;

signals:
    // The Trash run ended (for tests and the shell).
    void trashEmptied(bool ok);

private:
    void showFullDiskAccessDialog();

    Ui::CleanUpViewController* ui_;
    QPointer<DownloadViewController> downloadView_;
};
