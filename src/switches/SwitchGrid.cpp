#include "switches/SwitchGrid.h"

#include "shell/format/Format.h"
#include "switches/KeepAwake.h"
#include "switches/SwitchEngine.h"
#include "ui/ImageView.h"
#include "ui/SwitchButton.h"

#include <QLabel>

namespace {

SwitchKind kindOf(int number)
{
    for (const SwitchInfo& info : SwitchCatalog::all()) {
        if (info.button == number)
            return info.kind;
    }
    return SwitchKind::ScreenSaver;
}

} // namespace

SwitchGrid::SwitchGrid(SwitchPanel panel, QString onImage, QString offImage, QWidget* parent)
    : QWidget(parent), onImage_(std::move(onImage)), offImage_(std::move(offImage)), panel_(panel), version_(PublicUtilities::getSystemVersion())
{
}

void SwitchGrid::bind(int number, SwitchButton* button, ImageView* icon, QLabel* caption)
{
    buttons_.insert(number, button);
    icons_.insert(number, icon);
    const SwitchInfo& info = SwitchCatalog::info(kindOf(number));
    caption->setText(info.caption);
    button->setToolTip(info.caption);
    icon->setImageName(iconFor(number, false));
    button->setImageName(offImage_);
}

SwitchButton* SwitchGrid::button(int number) const
{
    return buttons_.value(number);
}

ImageView* SwitchGrid::icon(int number) const
{
    return icons_.value(number);
}

QString SwitchGrid::buttonImage(int number) const
{
    SwitchButton* b = button(number);
    return b ? b->imageName() : QString();
}

QString SwitchGrid::iconImage(int number) const
{
    ImageView* i = icon(number);
    return i ? i->imageName() : QString();
}

bool SwitchGrid::showsOn(int number) const
{
    return buttonImage(number) == onImage_;
}

void SwitchGrid::showState(int number, bool on)
{
    if (SwitchButton* b = button(number))
        b->setImageName(on ? onImage_ : offImage_);
    if (ImageView* i = icon(number))
        i->setImageName(iconFor(number, on));
}

void SwitchGrid::disableSwitch(int number, const QString& why)
{
    showState(number, false);
    if (SwitchButton* b = button(number)) {
        b->setEnabled(false);
        b->setToolTip(why);
    }
    if (ImageView* i = icon(number))
        i->setEnabled(false);
}

bool SwitchGrid::passesGate(int number) const
{
    return SwitchCatalog::passesVersionGate(kindOf(number), panel_, version_);
}

void SwitchGrid::probeAndShow(const QList<int>& numbers)
{
    QList<SwitchKind> kinds;
    for (int number : numbers)
        kinds << kindOf(number);
    const QList<SwitchState> states = SwitchEngine::readAll(kinds);
    for (qsizetype i = 0; i < numbers.size() && i < states.size(); ++i) {
        if (states[i].available)
            showState(numbers[i], states[i].on);
        else
            disableSwitch(numbers[i], kUnavailable);
    }
}

void SwitchGrid::showKeepAwake()
{
    if (!SwitchEngine::isAvailable(SwitchKind::KeepAwake)) {
        disableSwitch(5, kUnavailable);
        return;
    }
    showState(5, KeepAwake::isOn(panel_));
}

void SwitchGrid::clickStateSwitch(int number)
{
    const bool wasOn = showsOn(number);
    showState(number, !wasOn);
    switch (kindOf(number)) {
    case SwitchKind::DesktopIcons:
        SwitchEngine::hiddenDesktopIcon();
        break;
    case SwitchKind::DarkMode:
        SwitchEngine::updateDarkMode();
        break;
    case SwitchKind::HiddenFiles:
        SwitchEngine::hiddenHiddenFiles();
        break;
    case SwitchKind::DoNotDisturb:
        SwitchEngine::setDoNotDisturb();
        break;
    case SwitchKind::NightShift:
        SwitchEngine::setNightLight();
        break;
    case SwitchKind::DockAutohide:
        SwitchEngine::setDockHide(!wasOn);
        break;
    default:
        break;
    }
}

void SwitchGrid::but_1Actton()
{
    clickStateSwitch(1);
}

void SwitchGrid::but_2Actton()
{
    clickStateSwitch(2);
}

void SwitchGrid::but_3Actton()
{
    clickStateSwitch(3);
}

void SwitchGrid::but_4Actton()
{
    SwitchEngine::openScreen();
}

void SwitchGrid::but_5Actton()
{
    const bool on = !KeepAwake::isOn(panel_);
    showState(5, on);
    KeepAwake::enablePowerSave(panel_, on);
}

void SwitchGrid::but_6Actton()
{
    clickStateSwitch(6);
}

void SwitchGrid::but_7Action()
{
    clickStateSwitch(7);
}

void SwitchGrid::but_8Action()
{
    clickStateSwitch(8);
}
