#pragma once

#include "platform/Bundle.h"

#include <QAbstractButton>
#include <QColor>
#include <QRectF>

class QLabel;
class QMouseEvent;

// The state model every image button shares: four images (normal, pressed,
// hovered, disabled), a caption label, and the click flag. A button whose
// click flag is false draws its disabled image and ignores presses
// altogether, even while the widget itself is enabled.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class State { Normal, Active, Hover, Disabled };

    void setImageFromFileNormalName(const QString& normal, const QString& active, const QString& hover, const QString& disable);
    // Stores the click flag and redraws.
    void setButtonEnabled(bool enabled);
    bool buttonEnabled() const { return isDisabled_; }

    bool isFocus() const { return isFocus_; }
    void setIsFocus(bool focus);
    bool isTracking() const { return isTracking_; }

    // What is drawn now, for views and tests: the state, the image's name
    // (empty when that state has no image) and the caption colour.
    State drawState() const;
    QString currentImageName() const;
    QColor captionColor() const;
    QString captionText() const;
    QLabel* textField() const { return textField_; }
    QRectF dstRect() const { return dstRect_; }

signals:
    // At the release that ends a tracked click; nothing in the program
    // listens yet.
    void trackedClickReleased(QAbstractButton* button, QMouseEvent* event);

protected:
    ImageButton(bool clickFlag, QWidget* parent);

    // Caption colour for the state about to be drawn.
    virtual QColor captionColorFor(State state) const = 0;
    // Where the image goes once the four images are loaded.
    virtual QRectF imageRectAfterLoading() const;

    QLabel* ensureTextField();
    void setDstRect(const QRectF& rect) { dstRect_ = rect; }
    const BundleImage& normalImage() const { return normalImage_; }
    const BundleImage& imageFor(State state) const;
    void refresh();

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    BundleImage normalImage_;
    BundleImage activeImage_;
    BundleImage hoverImage_;
    BundleImage disableImage_;
    QLabel* textField_ = nullptr;
    bool isTracking_ = false;
    bool isFocus_ = false;
    bool isDisabled_ = true;
    QRectF dstRect_;
};
