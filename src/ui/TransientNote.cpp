/*
 * Shows a passing message as a child widget of the window, not as a window of its own. show()
 * removes the earlier note and builds a new one, whose constructor picks colours, places it and
 * starts the timer that deletes it. An event filter on the window keeps it in place.
 */
#include "ui/TransientNote.h"

#include "base/settings/Typefaces.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 12;

bool isDark(const QWidget* window)
{
    const QVariant surface = window->property(TransientNote::kSurfaceProperty);
    const QColor colour = surface.canConvert<QColor>() ? surface.value<QColor>() : window->palette().color(QPalette::Window);
    // Lightness runs from 0 to 255: 127 counts as dark, 128 as light, and so does an invalid
    // colour.
    return colour.isValid() && colour.lightness() < 128;
}

} // namespace

TransientNote* TransientNote::current(QWidget* widget)
{
    return widget ? widget->window()->findChild<TransientNote*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TransientNote* TransientNote::show(QWidget* widget, const QString& text)
{
    if (!widget)
        return nullptr;
    QWidget* window = widget->window();
    // Deleted at once rather than later, so current() cannot find the old note beside the new one.
    delete current(window);
    auto* note = new TransientNote(window, text);
    // Qualified because the static show() hides QWidget's own.
    note->QWidget::show();
    note->raise();
    return note;
}

TransientNote::TransientNote(QWidget* window, const QString& text) : QWidget(window)
{
    // Clicks pass through to the widgets the note covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const bool onDark = isDark(window);
    // The palette of the program's text and the light row fill.
    fill_ = onDark ? QColor(245, 246, 250, 240) : QColor(51, 57, 81, 235);
    label_ = new QLabel(text, this);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(Typefaces::regular(12));
    label_->setStyleSheet(onDark ? QStringLiteral("color: rgb(51, 57, 81);") : QStringLiteral("color: white;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 7, 12, 7);
    layout->addWidget(label_);
    window->installEventFilter(this);
    place();
    // With the note as context, the timer does nothing if the note is deleted earlier.
    QTimer::singleShot(kShownMs, this, &QObject::deleteLater);
}

QString TransientNote::text() const
{
    return label_->text();
}

void TransientNote::place()
{
    const QWidget* window = parentWidget();
    // For text 200 wide in a window 400 wide: min(376, max(160, 232)) = 232, the label gets 208
    // inside the side margins, and x is 84. Text 500 wide is held at 376 and wraps.
    const int width = qMin(window->width() - 2 * kMargin, qMax(160, label_->fontMetrics().horizontalAdvance(label_->text()) + 32));
    label_->setFixedWidth(width - 24);
    adjustSize();
    resize(width, height());
    move((window->width() - width) / 2, window->height() - height() - kMargin);
}

bool TransientNote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void TransientNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, fill_);
}
