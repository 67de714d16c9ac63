#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui {
class StatusView;
}

// Requests the status panel's content sends to its owner; all optional.
class StatusViewDelegate {
public:
    virtual ~StatusViewDelegate() = default;
    virtual void cleanWindow() {}
    virtual void showMainWindow() {}
    virtual void freeUpButtonAction() {}
    virtual void speedUpButtonAction() {}
};

// The tray panel's content: quick actions (system settings, sleep, restart,
// shut down, quit), the main-window button and room for the switch grid.
// Each opening builds a new one.
class StatusView : public QWidget {
    Q_OBJECT
public:
    explicit StatusView(QWidget* parent = nullptr);
    ~StatusView() override;

    void setDelegate(StatusViewDelegate* delegate) { delegate_ = delegate; }

    void openSetButtonAction();
    void sleepButtonAction();
    void restartButtonAction();
    void shutdownButtonAction();
    void exitAppButtonAction();

    // Where the switch grid sits: its bottom edge 57 points above the
    // panel's bottom, full width.
    static constexpr int kSwitchGridBottomMargin = 57;
    QRect switchGridArea() const;

private:
    void awakeFromNib();
    void setIcon(QWidget* button, const QString& image, int size);

    Ui::StatusView* ui_;
    StatusViewDelegate* delegate_ = nullptr;
};
