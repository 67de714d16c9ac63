/*
 * Chooses one of four images from a few flags, paints it and colours the caption to match. Events
 * and setters change a flag and call refresh(); drawState() works the state out afresh each time,
 * so no separate state can get out of step. Subclasses supply the caption colours and may move the
 * image.
 */
#include "ui/ImageButton.h"

#include "platform/Platform.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>

// The flag reads opposite to its member's name: true in isDisabled_ means the button takes clicks.
ImageButton::ImageButton(bool clickFlag, QWidget* parent) : QAbstractButton(parent), isDisabled_(clickFlag)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void ImageButton::setImageFromFileNormalName(const QString& normal, const QString& active, const QString& hover, const QString& disable)
{
    Bundle& bundle = Platform::current().bundle();
    normalImage_ = bundle.imageNamed(normal);
    activeImage_ = bundle.imageNamed(active);
    hoverImage_ = bundle.imageNamed(hover);
    disableImage_ = bundle.imageNamed(disable);
    // Comes after the loading because the default rectangle is the normal image's size, at the top
    // left corner.
    dstRect_ = imageRectAfterLoading();
    refresh();
}

QRectF ImageButton::imageRectAfterLoading() const
{
    return QRectF(QPointF(), normalImage_.size());
}

void ImageButton::setButtonEnabled(bool enabled)
{
    isDisabled_ = enabled;
    refresh();
}

void ImageButton::setIsFocus(bool focus)
{
    isFocus_ = focus;
    refresh();
}

ImageButton::State ImageButton::drawState() const
{
    // The order sets the priority: a pressed button under the pointer has both flags set and
    // counts as Active, and either kind of disabling beats both.
    if (!isEnabled() || !isDisabled_)
        return State::Disabled;
    if (isTracking_)
        return State::Active;
    if (isFocus_)
        return State::Hover;
    return State::Normal;
}

const BundleImage& ImageButton::imageFor(State state) const
{
    switch (state) {
    case State::Active:
        return activeImage_;
    case State::Hover:
        return hoverImage_;
    case State::Disabled:
        return disableImage_;
    case State::Normal:
        break;
    }
    return normalImage_;
}

QString ImageButton::currentImageName() const
{
    return imageFor(drawState()).name();
}

QColor ImageButton::captionColor() const
{
    return captionColorFor(drawState());
}

QString ImageButton::captionText() const
{
    return textField_ ? textField_->text() : QString();
}

QLabel* ImageButton::ensureTextField()
{
    if (!textField_) {
        textField_ = new QLabel(this);
        // Inside a button a label would draw in ButtonText; refresh() sets
        // the caption colour as WindowText.
        textField_->setForegroundRole(QPalette::WindowText);
        // Without this the label would take the clicks that land on the caption.
        textField_->setAttribute(Qt::WA_TransparentForMouseEvents);
        textField_->show();
    }
    return textField_;
}

void ImageButton::refresh()
{
    if (textField_) {
        QPalette palette = textField_->palette();
        // The colour is fixed here and not while painting, so a state change that skips refresh()
        // would leave the old one.
        palette.setColor(QPalette::WindowText, captionColor());
        textField_->setPalette(palette);
    }
    update();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (normalImage_.isNull()) {
        QStyleOptionButton option;
        option.initFrom(this);
        // With a caption label present the style gets no text, or the words would be drawn twice.
        option.text = textField_ ? QString() : text();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        return;
    }
    // A missing image for the state draws nothing.
    imageFor(drawState()).paint(painter, dstRect_);
}

void ImageButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled()) {
        isFocus_ = true;
        refresh();
    }
    QAbstractButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event)
{
    // Cleared even while disabled, so a button disabled under the pointer does not come back
    // hovered.
    isFocus_ = false;
    refresh();
    QAbstractButton::leaveEvent(event);
}

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    if (!isDisabled_) {
        // Accepted but not passed to the base class, so no click follows. Left unaccepted, the
        // press would go up to the parent, where an AttachedWindow could start a drag.
        event->accept();
        return;
    }
    if (isEnabled()) {
        isTracking_ = true;
        refresh();
    }
    QAbstractButton::mousePressEvent(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Read first because the base handler may emit clicked() and run slots. trackedClickReleased()
    // follows that, and also comes when the release falls outside the button, where clicked() does
    // not.
    const bool wasTracking = isTracking_;
    QAbstractButton::mouseReleaseEvent(event);
    if (!wasTracking)
        return;
    isTracking_ = false;
    refresh();
    emit trackedClickReleased(this, event);
}

void ImageButton::changeEvent(QEvent* event)
{
    // setEnabled() alters the drawn state without passing through a setter of this class, so the
    // caption colour is renewed here.
    if (event->type() == QEvent::EnabledChange)
        refresh();
    QAbstractButton::changeEvent(event);
}
