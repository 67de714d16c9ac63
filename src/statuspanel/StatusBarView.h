#pragma once

#include "ui/MStatusAttachedWindow.h"
#include "statuspanel/StatusView.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class MStatusAttachedWindow;
class QMenu;
class QSystemTrayIcon;

// The tray icon and its panel. A click opens a fresh panel below the icon
// (or, without a tray, below the window's button that stands in for it), a
// second click hides it; it also hides one second after the pointer has
// left both the icon and the panel, and at once when the panel stops being
// the key window with the pointer outside both. Neither the tray nor a
// button under the open panel reports hover, so the pointer is followed
// against the icon's or the button's geometry while the panel is shown.
class StatusBarView : public QObject {
    Q_OBJECT
public:
    // withTrayIcon false builds the item without an icon (no tray host).
    explicit StatusBarView(bool withTrayIcon = true, QObject* parent = nullptr);
    ~StatusBarView() override;

    bool hasTrayIcon() const { return trayIcon_ != nullptr; }
    // The menu the tray shows on a secondary click.
    void setContextMenu(QMenu* menu);

    // A click on the item.
    void mouseDown();
    // Opens the panel hanging below a button that stands in for the icon
    // (used without a tray).
    void openPanelBelow(QWidget* button);
    void mouseEntered();
    void mouseExited();

    void mouseInWindow(bool inside);
    void isHiddenWindow();
    void cleanWindow();
    void showMainWindow();
    void freeUpButtonAction();
    void speedUpButtonAction();

    bool panelHidden() const { return isHiddenWindow_; }
    bool isInSelf() const { return isInSelf_; }
    bool isInWindow() const { return isInWindow_; }
    StatusView* statusView() const { return statusView_; }
    MStatusAttachedWindow* attachedWindow() const { return attachedWindow_; }
    // The point below which the panel hangs, from the tray icon's geometry.
    QPointF anchorPoint() const;
    static QPointF anchorFor(const QRect& itemGeometry);

    // Seconds between leaving and the hide check.
    static constexpr double kHideDelay = 1.0;
    // The tray glyph's themed name.
    static constexpr const char* kTrayIconName = "zelvorn-symbolic";

signals:
    // Requests for the application.
    void showMainWindowAsked();
    void freeUpAsked();
    void speedUpAsked();

private:
    void scheduleHideCheck();
    void followPointer();
    void build(const QPointF& anchor);
    // Where the icon, or the button that opened the panel, is on the
    // screen; invalid when that is not known.
    QRect itemGeometry() const;

    QSystemTrayIcon* trayIcon_ = nullptr;
    QPointer<StatusView> statusView_;
    QPointer<MStatusAttachedWindow> attachedWindow_;
    QPointer<QWidget> opener_;
    QTimer pointerTimer_;
    bool isInSelf_ = false;
    bool isInWindow_ = false;
    bool isHiddenWindow_ = true;
};
