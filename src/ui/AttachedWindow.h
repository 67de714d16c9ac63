#pragma once

#include "ui/BackgroundDrag.h"

#include <QColor>
#include <QDialog>
#include <QPointer>

// A borderless window (translucent, or cut to its shape without a
// compositor) that hosts one view inside a rounded
// background with a border, placed next to a point: side 1 puts it below the
// point, centred on it, its top edge `distance` points lower. The three
// program windows differ in colours, radius and which window event asks its
// owner to hide it.
class AttachedWindow : public QDialog {
    Q_OBJECT
public:
    struct Look {
        qreal windowAlpha = 1.0;
        QColor backgroundColor;
        QColor borderColor;
        qreal borderWidth = 0;
        int viewMargin = 0;
        qreal arrowBaseWidth = 0;
        qreal arrowHeight = 0;
        bool hasArrow = false;
        qreal cornerRadius = 0;
        bool drawsRoundCornerBesideArrow = true;
        bool movableByBackground = false;
        // Which event asks for hiding (hideAsked).
        bool hideOnResignKey = true;
        int backgroundBlurRadius = 0;
    };

    // What the main window host and the dialogs share: a margin of 1,
    // radius 8, movable, a little more opaque on systems before 10.9 and
    // blurred behind from 10.10.
    static Look lightLook(qint32 version);
    // The background's and border's alpha on that system.
    static float lightAlpha(qint32 version) { return version >= 1009 ? 0.9f : 0.98f; }

    ~AttachedWindow() override;

    // Closes nothing: asks the owner to hide the window (hideAsked).
    void closeMattachedWindow();
    // Blurring what lies behind the window needs a compositor hint that
    // Linux desktops do not share; the radius is kept for the record.
    void setWindowBackgroundBlurRadius(int radius) { blurRadius_ = radius; }
    int windowBackgroundBlurRadius() const { return blurRadius_; }

    const Look& look() const { return look_; }
    QWidget* hostedView() const { return view_; }
    // Hosts the view (made without one, or with this window as its parent:
    // moving a built tree into another window styles all of it again) and
    // takes its size.
    void host(QWidget* view);
    QPointF attachmentPoint() const { return point_; }
    // Moves the window next to a new point (screen coordinates).
    void attachToPoint(const QPointF& point);
    // The window this one belongs to: the desktop keeps it above that one
    // and, where a client cannot place its windows (Wayland), places it
    // relative to it. Without one, a modal window belongs to the window
    // that was active when it was shown.
    void belongTo(QWidget* owner) { owner_ = owner; }
    QWidget* owner() const { return owner_; }

signals:
    // The pointer entered (true) or left (false) the window.
    void pointerInsideChanged(bool inside);
    // The window lost key status or is about to close: its owner decides
    // whether it hides.
    void hideAsked();

protected:
    AttachedWindow(QWidget* view, const QPointF& point, QWidget* window, int side, qreal distance, const Look& look, Qt::WindowFlags flags);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* view_;
    QPointer<QWidget> parentWindow_;
    QPointer<QWidget> owner_;
    QPointF point_;
    int side_;
    qreal distance_;
    Look look_;
    int blurRadius_ = 0;
    BackgroundDrag drag_;
};
