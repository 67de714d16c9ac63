#pragma once

#include <QWidget>

// Told when the pointer leaves a pop-up's root view.
class PopBaseViewDelegate {
public:
    virtual ~PopBaseViewDelegate() = default;
    virtual void mouseExitForPopView() {}
};

// The root view of the volume and brightness pop-ups: it reports the pointer
// leaving it.
class PopBaseView : public QWidget {
    Q_OBJECT
public:
    explicit PopBaseView(QWidget* parent = nullptr);
    void setPopBaseVDelegate(PopBaseViewDelegate* delegate) { popBaseVDelegate_ = delegate; }
    PopBaseViewDelegate* popBaseVDelegate() const { return popBaseVDelegate_; }

protected:
    void leaveEvent(QEvent* event) override;

private:
    PopBaseViewDelegate* popBaseVDelegate_ = nullptr;
};
