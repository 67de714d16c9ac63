/*
 * Shows a panel's switches as image buttons and keeps them in step with the system. A subclass
 * binds its widgets by number and then calls build(), which disables switches that fail the
 * version gate and shows or awaits the state of the rest. A click on a switch with a state changes
 * the picture at once and hands the work to the shared SwitchStates, whose signals bring back the
 * real state or a refusal. Keep-awake goes through KeepAwake on a worker instead.
 */
#include "switches/SwitchGrid.h"

#include "base/Dispatch.h"
#include "base/Logging.h"
#include "base/format/Format.h"
#include "switches/KeepAwake.h"
#include "switches/SwitchStates.h"
#include "ui/ImageView.h"
#include "ui/SwitchButton.h"

#include <QLabel>

SwitchGrid::SwitchGrid(SwitchPanel panel, QString onImage, QString offImage, QWidget* parent, Probing probing)
    : QWidget(parent)
    , onImage_(std::move(onImage))
    , offImage_(std::move(offImage))
    , panel_(panel)
    , probing_(probing)
    , version_(PublicUtilities::getSystemVersion())
{
}

const SwitchInfo* SwitchGrid::infoOf(int number) const
{
    const SwitchInfo* info = SwitchCatalog::byButton(number);
    if (!info)
        qCWarning(lcSwitches, "There is no switch number %d", number);
    return info;
}

namespace {

QString refusedPrefix()
{
    // refusal() starts with this prefix and showProbe() recognises a refused click by it, so both
    // must use the same text.
    return SwitchGrid::tr("没能切换：");
}

} // namespace

QString SwitchGrid::refusal(const Result& outcome)
{
    return refusedPrefix() + outcome.describe();
}

void SwitchGrid::bind(int number, SwitchButton* button, ImageView* icon, QLabel* caption)
{
    const SwitchInfo* info = infoOf(number);
    if (!info)
        return;
    buttons_.insert(number, button);
    icons_.insert(number, icon);
    caption->setText(SwitchCatalog::shownCaption(*info));
    button->setToolTip(SwitchCatalog::shownCaption(*info));
    icon->setImageName(info->icon(panel_, false));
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
    // The button's picture is itself the record of what is shown, with no separate flag, so the on
    // and off images must have different names.
    return buttonImage(number) == onImage_;
}

bool SwitchGrid::isBusy() const
{
    // busy_ covers the keep-awake changes that but_5Actton() starts itself; the other toggles run
    // through SwitchStates.
    return busy_ > 0 || SwitchStates::shared().isBusy();
}

void SwitchGrid::showState(int number, bool on)
{
    const SwitchInfo* info = infoOf(number);
    if (!info)
        return;
    if (SwitchButton* b = button(number))
        b->setImageName(on ? onImage_ : offImage_);
    if (ImageView* i = icon(number))
        i->setImageName(info->icon(panel_, on));
}

void SwitchGrid::disableSwitch(int number, const QString& why)
{
    // This lasts: showProbe() ignores numbers in this set, and holdDisabled() does not enable them
    // when a hold ends.
    disabledForGood_.insert(number);
    showState(number, false);
    if (SwitchButton* b = button(number)) {
        b->setEnabled(false);
        b->setToolTip(why);
    }
    if (ImageView* i = icon(number))
        i->setEnabled(false);
}

void SwitchGrid::holdDisabled(int number, bool held)
{
    if (held)
        held_.insert(number);
    else
        held_.remove(number);
    if (SwitchButton* b = button(number))
        b->setEnabled(!held && !disabledForGood_.contains(number));
}

void SwitchGrid::restoreToolTip(int number)
{
    const SwitchInfo* info = infoOf(number);
    if (info && button(number))
        button(number)->setToolTip(SwitchCatalog::shownCaption(*info));
}

// Call this from the subclass constructor after its bind() calls: unbound numbers are skipped, and
// showProbe() is virtual, so a call from SwitchGrid's own constructor would not reach an override.
void SwitchGrid::build()
{
    SwitchStates& states = SwitchStates::shared();
    if (probing_ == Probing::On)
        states.follow();
    for (const SwitchInfo& info : SwitchCatalog::buildSequence(panel_)) {
        if (!button(info.button))
            continue;
        if (!SwitchCatalog::passesVersionGate(info.kind, panel_, version_)) {
            disableSwitch(info.button, tooOldText());
            continue;
        }
        // Only switches past the gate join probed_, which limits both refresh() and the signals
        // handled below.
        probed_ << info.kind;
        if (const std::optional<SwitchState> known = states.known(info.kind)) {
            showProbe(info, *known);
            continue;
        }
        // Nothing known yet: wait disabled rather than show a guess.
        showState(info.button, info.kind == SwitchKind::KeepAwake && KeepAwake::isOn(panel_));
        button(info.button)->setEnabled(false);
    }
    // Without probing the grid stays as just built, with no signals connected.
    if (probing_ == Probing::Off)
        return;
    // Connected before the refresh() below, so that no answer to it can go unheard.
    connect(&states, &SwitchStates::stateChanged, this, [this](SwitchKind kind, const SwitchState& state) {
        if (probed_.contains(kind))
            showProbe(SwitchCatalog::info(kind), state);
    });
    connect(&states, &SwitchStates::toggled, this, [this](SwitchKind kind, const Result& outcome) {
        const int number = SwitchCatalog::info(kind).button;
        if (!probed_.contains(kind) || !button(number))
            return;
        // A success clears an earlier refusal, which showProbe() leaves in the tool tip.
        if (outcome)
            restoreToolTip(number);
        else
            button(number)->setToolTip(refusal(outcome));
    });
    refresh();
}

void SwitchGrid::refresh()
{
    if (probing_ == Probing::On)
        SwitchStates::shared().refresh(probed_);
}

void SwitchGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Settings may have changed while the grid was out of sight.
    refresh();
}

void SwitchGrid::showProbe(const SwitchInfo& info, const SwitchState& state)
{
    const int number = info.button;
    SwitchButton* b = button(number);
    if (!b || disabledForGood_.contains(number))
        return;
    if (ImageView* i = icon(number))
        i->setEnabled(state.available);
    if (!state.available) {
        showState(number, false);
        b->setEnabled(false);
        b->setToolTip(state.reason.isEmpty() ? unavailableText() : state.reason);
        return;
    }
    // A probe that arrives during a hold still updates the picture but must not enable the button
    // early.
    b->setEnabled(!held_.contains(number));
    // Why it was unavailable no longer holds; why a click was refused does
    // until a click goes through.
    if (!b->toolTip().startsWith(refusedPrefix()))
        restoreToolTip(number);
    switch (info.kind) {
    case SwitchKind::ScreenSaver:
        // An action: its button never shows on.
        showState(number, false);
        return;
    case SwitchKind::KeepAwake:
        // The panel's own flag, not the system's.
        showState(number, KeepAwake::isOn(panel_));
        return;
    default:
        showState(number, state.on);
    }
}

void SwitchGrid::clickStateSwitch(int number)
{
    const SwitchInfo* info = infoOf(number);
    if (!info)
        return;
    // Read before showState(), which changes the image that showsOn() compares.
    const bool wasOn = showsOn(number);
    // Shown ahead of the system's answer; the next state that reaches showProbe() replaces this
    // guess.
    showState(number, !wasOn);
    // The Dock is asked for the opposite of what was shown; the others
    // decide from the system.
    SwitchStates::shared().toggle(info->kind, info->kind == SwitchKind::DockAutohide ? std::optional<bool>(!wasOn) : std::nullopt);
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
    SwitchStates::shared().toggle(SwitchKind::ScreenSaver);
}

void SwitchGrid::but_5Actton()
{
    const bool on = !showsOn(5);
    showState(5, on);
    ++busy_;
    // The job runs on the queue, so it captures copies and does not touch the grid; busy_ stays
    // raised until the outcome comes back.
    const SwitchPanel panel = panel_;
    Dispatch::onResult(Dispatch::queue(QStringLiteral("switches")), this, [panel, on] { return KeepAwake::enablePowerSave(panel, on); },
                       [this](const Result& outcome) {
                           --busy_;
                           if (outcome) {
                               restoreToolTip(5);
                               return;
                           }
                           // A refused hold has already reset the panel's flag, so a switch-on
                           // that failed goes back to off here.
                           showState(5, KeepAwake::isOn(panel_));
                           button(5)->setToolTip(refusal(outcome));
                       });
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
