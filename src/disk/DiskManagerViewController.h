#pragma once

#include "disk/DiskBoxViewController.h"
#include "disk/VolumeObj.h"
#include "disk/DiskRules.h"
#include "disk/VolumeObj.h"
#include "base/Result.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace Ui {
class DiskManagerViewController;
}
class FormatEndViewController;
class PopStatusAttachedWindow;
class QLabel;
class QProgressBar;
class QScrollArea;
class TextImageButton;
class WatchMountUnmount;

// The disk manager tab: built-in and external volumes as boxes under two
// section titles, and the five actions for the selected one.
class DiskManagerViewController : public QWidget {
    Q_OBJECT
public:
    explicit DiskManagerViewController(QWidget* parent = nullptr);
    ~DiskManagerViewController() override;

    // Rebuilds the list from a fresh inventory; while a rebuild or an erase
    // is under way, once it is over.
    void createView();
    // Places the boxes of these records (the second half of a rebuild).
    void showVolumes(const QList<VolumeRef>& records);

    void reLoadVolumes();
    void resetBeginload();
    void changeSelectWithVolumeInfo(DiskBoxViewController* box);
    // The eject of volumeName went through (or not): the list again, and the notice.
    void ejectButtonActionisS(bool ejected, const QString& volumeName);
    // The end of an erase, whichever view started it: the list again, and
    // the end dialog.
    void showFormatEndWindow(const Result& outcome);

    void openButAction();
    void mountButAction();
    void formatButAction();
    void renameButAction();
    void ejectButAction();

    bool isReloadGuardRaised() const;

    // For the main window, views and tests.
    bool isEmpty() const { return allVolumeViews.isEmpty(); }
    const QList<QWidget*>& listedViews() const { return allVolumeViews; }
    QList<DiskBoxViewController*> boxes() const;
    DiskBoxViewController* selectedBox() const { return diskBoxVC; }
    bool mountState() const { return isMount; }
    QString note() const;
    bool isLoading() const;
    FormatEndViewController* formatEndDialog() const;

private:
    void setUpButton(TextImageButton* button, const QString& title, void (DiskManagerViewController::*action)());
    void postponeRebuild();
    void enumerate();
    // The common part of showing a new list (or none).
    void placed(const QList<VolumeRef>& records);
    void showUnreadable(const QString& reason);
    void clearList();
    void applyButtonStates(const DiskRules::ButtonStates& states);
    void showNote(const QString& text);

    Ui::DiskManagerViewController* ui_;
    WatchMountUnmount* watchMu = nullptr;
    QList<QWidget*> allVolumeViews;
    QWidget* scrollView = nullptr;
    QScrollArea* topScrollView = nullptr;
    QProgressBar* loadProgress = nullptr;
    TextImageButton* formatBut = nullptr;
    TextImageButton* renameBut = nullptr;
    TextImageButton* ejectBut = nullptr;
    TextImageButton* openBut = nullptr;
    TextImageButton* mountBut = nullptr;
    bool isMount = false;
    QPointer<DiskBoxViewController> diskBoxVC;
    QPointer<PopStatusAttachedWindow> formatEndVC;
    QList<VolumeRef> records_;
    bool loading_ = false;
    // Raised while a rebuild runs and for two seconds after, so a burst of
    // mount events makes one rebuild. (An erase holds the list still by its
    // own count, since it outlives the view.)
    bool beginLoad_ = false;
    bool rebuildPending_ = false;
    bool listUnreadable_ = false;
    int generation_ = 0;
};
