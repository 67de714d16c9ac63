#pragma once

#include <QPushButton>

// A flat link-style button: the pointing hand while the pointer is over it.
class QBHandButton : public QPushButton {
    Q_OBJECT
public:
    explicit QBHandButton(QWidget* parent = nullptr);
};
