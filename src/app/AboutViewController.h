#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace Ui {
class AboutViewController;
}


// The About pop-up: name, version, and a link to the product page.
class AboutViewController : public QWidget {
    Q_OBJECT
public:
    explicit AboutViewController(QWidget* parent = nullptr);
    ~AboutViewController() override;

    void setSuperDelegate(QDialog* window) { superDelegate_ = window; }
    void closeWindow();
    void linkButtonAction();
    // The product page, from the web address setting.
    static QString productPage();

private:
    Ui::AboutViewController* ui_;
    QPointer<QDialog> superDelegate_;
};
