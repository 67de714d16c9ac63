#pragma once

#include "switches/SwitchCatalog.h"
#include "switches/SwitchEngine.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class ImageView;
class QLabel;
class Result;
class SwitchButton;

// What both switch panels share: a button and an icon per switch number,
// the button image being the state the panel shows. The states come from
// the shared SwitchStates, probed on a worker when the grid is built and
// again whenever it is shown; until an answer comes a button shows the
// last known state, or waits disabled. A click on a state switch flips the
// images at once and starts the toggle; the button then shows what the
// system reports, and a refusal's reason in its tool tip.
class SwitchGrid : public QWidget {
    Q_OBJECT
public:
    // Off: a grid that is only drawn (ahead of time, offscreen) shows what
    // is known and starts no probe nor follows changes.
    enum class Probing { On, Off };

    SwitchPanel panel() const { return panel_; }
    SwitchButton* button(int number) const;
    ImageView* icon(int number) const;
    QString buttonImage(int number) const;
    QString iconImage(int number) const;
    bool showsOn(int number) const;
    // Whether work this grid waits for is still on its way.
    bool isBusy() const;

    void but_1Actton();
    void but_2Actton();
    void but_3Actton();
    void but_4Actton();
    void but_5Actton();
    void but_6Actton();
    void but_7Action();
    void but_8Action();

protected:
    SwitchGrid(SwitchPanel panel, QString onImage, QString offImage, QWidget* parent, Probing probing = Probing::On);

    // Tool tips of switches that cannot be used here.
    static QString unavailableText() { return tr("此桌面环境不支持这个开关"); }
    static QString tooOldText() { return tr("当前系统版本不支持这个开关"); }
    // The tool tip of a switch the system refused to change.
    static QString refusal(const Result& outcome);

    void bind(int number, SwitchButton* button, ImageView* icon, QLabel* caption);
    void showState(int number, bool on);
    // Off images, no clicks, and a tool tip that says why, for the life of
    // the grid.
    void disableSwitch(int number, const QString& why);
    // Sets the panel up in the catalog's build order: version gates, the
    // screen-saver and keep-awake images, then the probes.
    void build();
    // Shows a probe's answer; the main panel adds its Bluetooth rules.
    virtual void showProbe(const SwitchInfo& info, const SwitchState& state);
    // A button that stays disabled while its own action is on its way,
    // whatever probes say meanwhile.
    void holdDisabled(int number, bool held);
    void restoreToolTip(int number);

    void showEvent(QShowEvent* event) override;

    QString onImage_;
    QString offImage_;
    int busy_ = 0;

private:
    void clickStateSwitch(int number);
    void refresh();
    const SwitchInfo* infoOf(int number) const;

    SwitchPanel panel_;
    Probing probing_;
    qint32 version_;
    QHash<int, SwitchButton*> buttons_;
    QHash<int, ImageView*> icons_;
    QList<SwitchKind> probed_;
    QSet<int> disabledForGood_;
    QSet<int> held_;
};
