#pragma once

#include "statuspanel/LightVC.h"
#include "statuspanel/SonderVC.h"
#include "statuspanel/StatusPopBgView.h"
#include "statuspanel/SystemActions.h"

#include <QPointer>
#include <QWidget>

namespace Ui {
class StatusView;
}
class HightActionViewController;
class QAbstractButton;

// The tray panel's content: quick actions (system settings, sleep, restart,
// shut down, quit), the main-window button and room for the switch grid.
// Each opening builds a new one.
class StatusView : public QWidget {
    Q_OBJECT
public:
    // A rehearsal is only drawn, offscreen, so that the first opening finds
    // what it draws already drawn once: it reads nothing, probes no switch
    // and announces no opening.
    enum class Role { Panel, Rehearsal };

    explicit StatusView(QWidget* parent = nullptr, Role role = Role::Panel);
    ~StatusView() override;

    void openSetButtonAction();
    void sleepButtonAction();
    void restartButtonAction();
    void shutdownButtonAction();
    // Answers the questions before power actions in place of the user.
    void setPowerQuestion(SystemActions::Question ask) { askPower_ = std::move(ask); }
    void exitAppButtonAction();
    // One pop-up of each kind at a time, rising over the panel.
    void sonderButtonAction();
    void lightButtonAction();
    // The pointer left a slider pop-up: both close, the volume image follows.
    void mouseExitForPopVC();

    HightActionViewController* switchGrid() const { return switchGrid_; }
    SonderVC* sonderVC() const { return sonderVC_; }
    LightVC* lightVC() const { return lightVC_; }
    StatusPopBgView* volumBgView() const { return volumBgView_; }
    StatusPopBgView* lightBgView() const { return lightBgView_; }
    QString volumeButtonImage() const { return volumeImage_; }
    // A volume read for the button is still on its way.
    bool isReadingVolume() const { return volumeReads_ > 0; }
    QAbstractButton* brightnessButton() const;
    // Whether a display answers is still being asked.
    bool isReadingBrightness() const { return readingBrightness_; }

    // The switch grid's bottom edge is 57 points above the panel's bottom.
    static constexpr int kSwitchGridBottomMargin = 57;

signals:
    // Hide the panel: the settings are on their way.
    void cleanWindowAsked();
    void showMainWindowAsked();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void awakeFromNib(Role role);
    void fitCaptions();
    // The volume and brightness reads and the announcement of the opening.
    void startReads();
    void setIcon(QWidget* button, const QString& image, int size);

    void refreshVolumeImage();
    // Without a backlight the brightness pop-up would be an empty track:
    // its button is disabled and says why.
    void offerBrightnessOnlyWithBacklight();
    // A pop-up background at x in the panel, 13 points above its bottom.
    StatusPopBgView* popUpBackground(int x);

    Ui::StatusView* ui_;
    HightActionViewController* switchGrid_ = nullptr;
    bool captionsFitted_ = false;
    bool painted_ = false;
    bool readsWaitForPaint_ = false;
    QPointer<StatusPopBgView> volumBgView_;
    QPointer<StatusPopBgView> lightBgView_;
    QPointer<SonderVC> sonderVC_;
    QPointer<LightVC> lightVC_;
    QString volumeImage_;
    int volumeReads_ = 0;
    bool readingBrightness_ = false;
    SystemActions::Question askPower_;
};
