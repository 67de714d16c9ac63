/*
 * Keeps the slider, the speaker image and the output volume in step. Reads run on the audio queue
 * and their answers update the controls; slider moves and the speaker button both end in write(),
 * which hands the volume to the SliderWriter. reading_ counts the answers still due, and
 * movedSinceRead_ keeps a late answer from overriding the hand. Outside changes reach the same
 * read through the settle timer.
 */
#include "statuspanel/SonderVC.h"

#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"
#include "statuspanel/CustomSlider.h"
#include "statuspanel/SliderWriter.h"
#include "statuspanel/Volume.h"
#include "ui/TransientNote.h"

#include <QToolButton>

SonderVC::SonderVC(QWidget* parent) : PopBaseView(parent)
{
    resize(32, 130);
    mySoundSlider_ = new CustomSlider(this);
    mySoundSlider_->cell().identifier = QStringLiteral("sound");
    mySoundSlider_->move((width() - mySoundSlider_->width()) / 2, 12);
    closeSoundButton_ = new QToolButton(this);
    closeSoundButton_->setGeometry(4, 100, 24, 24);
    closeSoundButton_->setIconSize(QSize(18, 18));
    closeSoundButton_->setAutoRaise(true);
    closeSoundButton_->setToolTip(tr("静音"));
    closeSoundButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    writer_ = new SliderWriter(Dispatch::queue(QStringLiteral("audio")), [](double volume) { return setMasterVolume(volume); }, this);
    writer_->setOnWritten([this](double, const Result& result) {
        if (!result)
            TransientNote::show(this, tr("无法调节音量。"));
    });
    settle_.setSingleShot(true);
    // Each event starts the 100 ms again: events at 0, 40 and 80 ms give one read at 180 ms.
    settle_.setInterval(100);
    connect(&settle_, &QTimer::timeout, this, &SonderVC::followOutsideChange);
    connect(mySoundSlider_, &CustomSlider::moved, this, &SonderVC::changeSound);
    connect(closeSoundButton_, &QToolButton::clicked, this, &SonderVC::closeSoundButtonAction);
}

void SonderVC::showSpeaker(const QString& image)
{
    speakerImage_ = image;
    // Drawn in the pop-up's text colour, so it reads on its background.
    const BundleImage glyph = Platform::current().bundle().imageNamed(image);
    closeSoundButton_->setIcon(QIcon(glyph.tintedPixmap(closeSoundButton_->iconSize(), palette().color(QPalette::WindowText), devicePixelRatioF())));
}

QString SonderVC::noDeviceToolTip()
{
    return tr("未找到声音输出设备。");
}

bool SonderVC::isBusy() const
{
    return reading_ > 0 || writer_->isBusy();
}

void SonderVC::showEvent(QShowEvent* event)
{
    PopBaseView::showEvent(event);
    // A further show event keeps the watch it already has.
    if (!outsideChanges_)
        outsideChanges_ = watchOutputChanges([this] { settle_.start(); });
}

void SonderVC::hideEvent(QHideEvent* event)
{
    PopBaseView::hideEvent(event);
    // The watch ends before the timer stops, so a hidden pop-up starts no read for an outside
    // change.
    outsideChanges_.reset();
    settle_.stop();
}

void SonderVC::followOutsideChange()
{
    // Reading during a write could pull the slider back to a volume about to be replaced, so the
    // timer runs again until reads and writes are through.
    if (writer_->isBusy() || reading_ > 0) {
        settle_.start();
        return;
    }
    readDevice();
}

void SonderVC::changeSondValue()
{
    // Connected only here, so leaving earlier reports nothing; the unique connection keeps
    // repeated calls from emitting popUpLeft twice.
    connect(this, &PopBaseView::pointerLeftView, this, &SonderVC::mouseExitForPopView, Qt::UniqueConnection);
    readDevice();
}

void SonderVC::readDevice()
{
    // Cleared before the read is queued, so that a write() made from now until the answer counts
    // as newer.
    movedSinceRead_ = false;
    ++reading_;
    Dispatch::onResult(Dispatch::queue(QStringLiteral("audio")), this, [] { return readMasterVolume(); }, [this](const ResultOf<double>& volume) {
        // Counted down ahead of the early return below; otherwise isBusy() would stay true after a
        // move and outside changes would never be read.
        --reading_;
        mySoundSlider_->setEnabled(volume.ok());
        closeSoundButton_->setEnabled(volume.ok());
        mySoundSlider_->setToolTip(volume ? QString() : noDeviceToolTip());
        // The hand wins over an answer that left before it moved.
        if (movedSinceRead_)
            return;
        // A failed read is shown as volume 0.0, with the controls already disabled.
        const VolumeSliderState state = SonderLogic::changeSondValue(volume.valueOr(0.0));
        mySoundSlider_->setValue(state.sliderValue);
        showSpeaker(state.imageName);
    });
}

void SonderVC::changeSound(double value)
{
    // One slider value yields both the image and the volume to write; the image changes without
    // waiting for the write.
    const VolumeMove move = SonderLogic::changeSound(value);
    showSpeaker(move.state.imageName);
    write(move.volume);
}

void SonderVC::closeSoundButtonAction()
{
    const VolumeMove move = SonderLogic::closeSoundButtonAction();
    mySoundSlider_->setValue(move.state.sliderValue);
    showSpeaker(move.state.imageName);
    write(move.volume);
}

void SonderVC::write(double volume)
{
    movedSinceRead_ = true;
    writer_->submit(volume);
}

void SonderVC::mouseExitForPopView()
{
    emit popUpLeft();
}
