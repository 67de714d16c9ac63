#pragma once

#include "switches/SwitchCatalog.h"

#include <QHash>
#include <QWidget>

class ImageView;
class QLabel;
class SwitchButton;

// What both switch panels share: a button and an icon per switch number,
// the button image being the state the panel shows. A click on a state
// switch flips the images at once, then calls the toggle; nothing is probed
// again until the grid is built anew.
class SwitchGrid : public QWidget {
    Q_OBJECT
public:
    SwitchPanel panel() const { return panel_; }
    SwitchButton* button(int number) const;
    ImageView* icon(int number) const;
    QString buttonImage(int number) const;
    QString iconImage(int number) const;
    bool showsOn(int number) const;

    void but_1Actton();
    void but_2Actton();
    void but_3Actton();
    void but_4Actton();
    void but_5Actton();
    void but_6Actton();
    void but_7Action();
    void but_8Action();

protected:
    SwitchGrid(SwitchPanel panel, QString onImage, QString offImage, QWidget* parent);

    // Tool tips of switches that cannot be used here.
    static inline const QString kUnavailable = QStringLiteral("此桌面环境不支持这个开关");
    static inline const QString kTooOld = QStringLiteral("当前系统版本不支持这个开关");

    // The icon of a switch in a state.
    virtual QString iconFor(int number, bool on) const = 0;

    void bind(int number, SwitchButton* button, ImageView* icon, QLabel* caption);
    void showState(int number, bool on);
    // Off images, no clicks, and a tool tip that says why.
    void disableSwitch(int number, const QString& why);
    // Probes these switches at once and shows each answer; a switch whose
    // mechanism is missing here is disabled like one below its version gate.
    void probeAndShow(const QList<int>& numbers);
    bool passesGate(int number) const;
    qint32 systemVersion() const { return version_; }
    void showKeepAwake();

    QString onImage_;
    QString offImage_;

private:
    void clickStateSwitch(int number);

    SwitchPanel panel_;
    qint32 version_;
    QHash<int, SwitchButton*> buttons_;
    QHash<int, ImageView*> icons_;
};
