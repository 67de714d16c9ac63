/*
 * Builds a tab of launcher rows with a summary of the machine below them, and runs what the user
 * clicks. Availability checks, machine facts and launches are handed to one named queue, and their
 * results come back to this widget to update its labels and rows. A click goes through a doOpen
 * slot to openRow(), and opened() then decides between doing nothing more, minimising the window,
 * asking for another tab or showing a note. The slots find their row by its position in
 * QuickVisit::rows(), so the order of that list is part of the contract.
 */
#include "launchers/QuickVisitViewController.h"

#include "launchers/AboutThisMac.h"
#include "launchers/AboutThisMacViewController.h"
#include "launchers/CustemButtonView.h"
#include "base/Dispatch.h"
#include "base/settings/Typefaces.h"
#include "ui/PopStatusAttachedWindow.h"
#include "ui_QuickVisitViewController.h"

#include <QApplication>

namespace {

// Rows start 38 pixels apart and are 34 high, which leaves a gap of 4: the third row (index 2)
// covers y 76 to 110.
constexpr int kRowHeight = 34;
constexpr int kRowStep = 38;

Dispatch::SerialQueue& launcherQueue()
{
    return Dispatch::queue(QStringLiteral("launchers"));
}

} // namespace

QuickVisitViewController::QuickVisitViewController(QWidget* parent) : QWidget(parent), ui_(new Ui::QuickVisitViewController)
{
    // setupUi() has to come first: awakeFromNib() puts its rows into ui_->rowsPanel and styles the
    // labels made here.
    ui_->setupUi(this);
    setObjectName(QStringLiteral("QuickVisit"));
    awakeFromNib();
}

QuickVisitViewController::~QuickVisitViewController()
{
    // Frees just the struct of pointers; the widgets it points to are children of this one and go
    // with it in ~QWidget.
    delete ui_;
}

void QuickVisitViewController::awakeFromNib()
{
    using Operation = void (QuickVisitViewController::*)();
    // Paired with QuickVisit::rows() by index: entry i must be the slot that opens rows().at(i).
    // Adding, removing or moving a row means changing this table and the at() numbers in the slots
    // together, or a button would start another row's tool.
    static const Operation operations[] = {
        &QuickVisitViewController::doBackToDesktop,    &QuickVisitViewController::doOpenEnergySet,    &QuickVisitViewController::doOpenTerminal,
        &QuickVisitViewController::doOpenLaunchpad,    &QuickVisitViewController::doOpenApplications, &QuickVisitViewController::doOpenMyDocuments,
        &QuickVisitViewController::doOpenSystemPrerence, &QuickVisitViewController::doOpenDiskUtiliy,  &QuickVisitViewController::doOpenTimemachine,
    };
    const QList<QuickVisitRow>& rows = QuickVisit::rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The operation is copied into the lambda by value, since the loop's i is gone by the time
        // of a click.
        auto* view = new CustemButtonView(rows[i].iconImage, QuickVisit::shownName(rows[i]), [this, operation = operations[i]] { (this->*operation)(); },
                                          ui_->rowsPanel);
        view->setObjectName(rows[i].operation);
        view->setGeometry(0, int(i) * kRowStep, ui_->rowsPanel->width(), kRowHeight);
        rows_ << view;
    }

    ui_->osLabel->setFont(Typefaces::regular(13));
    ui_->versionLabel->setFont(Typefaces::light(11));
    ui_->modelLabel->setFont(Typefaces::light(11));
    ui_->noteLabel->setFont(Typefaces::light(11));
    ui_->aboutButton->setFont(Typefaces::light(12));
    ui_->aboutButton->setStyleSheet(QStringLiteral("color: rgb(89, 143, 255); border: none; background: transparent;"));
    ui_->aboutIcon->setImageName(QStringLiteral("ic_about"));
    connect(ui_->aboutButton, &QPushButton::clicked, this, &QuickVisitViewController::doOpenAbout);
    ui_->desktopButton->setFont(Typefaces::light(12));
    // Copies the style from aboutButton, so it must stay below the line that sets it there.
    ui_->desktopButton->setStyleSheet(ui_->aboutButton->styleSheet());
    connect(ui_->desktopButton, &QPushButton::clicked, this, &QuickVisitViewController::doOpenDesktop);

    // Both go to the same queue, the availability check first; the labels and rows they fill in
    // must exist by now.
    checkAvailability();
    showSummary();
}

void QuickVisitViewController::checkAvailability()
{
    Dispatch::onResult(
        launcherQueue(), this,
        [] {
            // One result for each row, in the order of rows(), failures included: the receiving
            // side matches them by index alone.
            QList<Result> results;
            for (const QuickVisitRow& row : QuickVisit::rows())
                results << QuickVisit::available(row);
            return results;
        },
        [this](const QList<Result>& results) {
            const QList<QuickVisitRow>& rows = QuickVisit::rows();
            // Bounded by both lists, so a shorter result list leaves the remaining rows as they
            // are, enabled and without a tool tip.
            for (qsizetype i = 0; i < rows.size() && i < results.size(); ++i) {
                const Result& result = results[i];
                if (result.ok())
                    continue;
                // A row with a stand-in of ours stays usable; the tool tip
                // says what it will do instead.
                switch (rows[i].fallback) {
                case QuickVisitRow::Fallback::None:
                    rows_[i]->setEnabled(false);
                    rows_[i]->setToolTip(result.note());
                    break;
                case QuickVisitRow::Fallback::MinimiseWindow:
                    rows_[i]->setToolTip(result.note() + tr("；将最小化本窗口"));
                    break;
                case QuickVisitRow::Fallback::ShowTab:
                    rows_[i]->setToolTip(result.note() + tr("；将打开本程序的对应页面"));
                    break;
                }
            }
            // Set last, so whoever sees it true also finds the rows' enabled states and tool tips
            // in place.
            availabilityKnown_ = true;
        });
}

void QuickVisitViewController::showSummary()
{
    Dispatch::onResult(launcherQueue(), this, &AboutThisMac::readFacts, [this](const MachineFacts& facts) {
        // Shortened to the label's width and font at the moment the facts arrive, and not again on
        // a later resize; the tool tip keeps the full name. The font must have been set before
        // this, as awakeFromNib() does.
        ui_->osLabel->setText(ui_->osLabel->fontMetrics().elidedText(facts.osName, Qt::ElideRight, ui_->osLabel->width()));
        ui_->osLabel->setToolTip(facts.osName);
        ui_->versionLabel->setText(facts.osVersion);
        ui_->modelLabel->setText(facts.model);
        ui_->modelLabel->setToolTip(facts.model);
    });
}

// Launches on the queue and passes the outcome to opened() on this object. Both lambdas hold row
// by reference and run after this call has returned, so row must outlive them: pass an entry of a
// lasting list, not a local copy.
void QuickVisitViewController::openRow(const QuickVisitRow& row)
{
    // Removes the note of an earlier failure, which would otherwise seem to belong to this launch.
    ui_->noteLabel->clear();
    Dispatch::onResult(
        launcherQueue(), this, [&row] { return QuickVisit::open(row); }, [this, &row](const Result& result) { opened(row, result); });
}

void QuickVisitViewController::opened(const QuickVisitRow& row, const Result& result)
{
    if (result.ok()) {
        // A successful MinimiseWindow launch still announces itself; the other kinds need nothing
        // more.
        if (row.fallback == QuickVisitRow::Fallback::MinimiseWindow)
            emit closeWindowAsked();
        return;
    }
    switch (row.fallback) {
    case QuickVisitRow::Fallback::MinimiseWindow:
        // window() returns this widget itself when it has no parent window; then nothing is
        // minimised, but the signal is still sent.
        if (QWidget* host = window(); host && host != this)
            host->showMinimized();
        emit closeWindowAsked();
        break;
    case QuickVisitRow::Fallback::ShowTab:
        emit tabAsked(row.toolId);
        break;
    case QuickVisitRow::Fallback::None:
        // Reached when a tool fails to start, or when its row is clicked before
        // checkAvailability() has disabled it.
        ui_->noteLabel->setText(tr("无法打开“%1”：%2").arg(QuickVisit::shownName(row), result.note()));
        break;
    }
}

void QuickVisitViewController::doBackToDesktop()
{
    openRow(QuickVisit::rows().at(0));
}

void QuickVisitViewController::doOpenEnergySet()
{
    openRow(QuickVisit::rows().at(1));
}

void QuickVisitViewController::doOpenTerminal()
{
    openRow(QuickVisit::rows().at(2));
}

void QuickVisitViewController::doOpenLaunchpad()
{
    openRow(QuickVisit::rows().at(3));
}

void QuickVisitViewController::doOpenApplications()
{
    openRow(QuickVisit::rows().at(4));
}

void QuickVisitViewController::doOpenMyDocuments()
{
    openRow(QuickVisit::rows().at(5));
}

void QuickVisitViewController::doOpenSystemPrerence()
{
    openRow(QuickVisit::rows().at(6));
}

void QuickVisitViewController::doOpenDiskUtiliy()
{
    openRow(QuickVisit::rows().at(7));
}

void QuickVisitViewController::doOpenTimemachine()
{
    openRow(QuickVisit::rows().at(8));
}

void QuickVisitViewController::doOpenDesktop()
{
    openRow(QuickVisit::desktopFolder());
}

void QuickVisitViewController::doOpenAbout()
{
    auto* controller = new AboutThisMacViewController;
    QWidget* main = QApplication::activeWindow();
    // Middle of the active window's top edge, 3 pixels to the left: a window at x 100, y 50 and
    // 800 wide gives (497, 50). With no active window the point is (-3, 0).
    const QPointF point = main ? QPointF(main->x() + main->width() / 2.0 - 3, main->y()) : QPointF(-3, 0);
    PopStatusAttachedWindow popUp(controller, point, nullptr, 1, 5.0);
    popUp.belongTo(this);
    // The controller now points to an object on this stack, so that pointer is good just until
    // this function returns; exec() has to run here, not be deferred.
    controller->setSuperDelegate(&popUp);
    popUp.centerOnScreen();
    popUp.exec();
}
