#pragma once

#include "launchers/QuickVisit.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace Ui {
class QuickVisitViewController;
}
class CustemButtonView;

// The "QuickVisit" tab: nine launcher rows for the desktop's own tools and
// places, and a summary of this machine that opens "关于本机". A row whose
// tool is not installed (and that has no stand-in of ours) is disabled,
// its tool tip saying what is missing.
class QuickVisitViewController : public QWidget {
    Q_OBJECT
public:
    explicit QuickVisitViewController(QWidget* parent = nullptr);
    ~QuickVisitViewController() override;

    void doBackToDesktop();
    void doOpenEnergySet();
    void doOpenTerminal();
    void doOpenLaunchpad();
    void doOpenApplications();
    void doOpenMyDocuments();
    void doOpenSystemPrerence();
    void doOpenDiskUtiliy();
    void doOpenTimemachine();
    // Opens the user's desktop folder in the file manager.
    void doOpenDesktop();
    // Shows the About view of this machine as a modal pop-up.
    void doOpenAbout();

    // For tests: true once every row's availability is known.
    bool availabilityKnown() const { return availabilityKnown_; }

signals:
    // After a launcher that minimises the window; nothing in the program
    // listens yet.
    void closeWindowAsked();
    // Asks for another tab where a launcher's tool is not installed.
    void tabAsked(const QString& idStr);

private:
    void awakeFromNib();
    void checkAvailability();
    void showSummary();
    void openRow(const QuickVisitRow& row);
    void opened(const QuickVisitRow& row, const Result& result);

    Ui::QuickVisitViewController* ui_;
    QList<CustemButtonView*> rows_;
    bool availabilityKnown_ = false;
};
