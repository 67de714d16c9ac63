#pragma once

#include "platform/Bundle.h"

#include <QWidget>

// Shows one bundle image by name, scaled into its bounds.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    void setImageName(const QString& name);
    QString imageName() const { return image_.name(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BundleImage image_;
};
