#pragma once

#include "ui/ProgressTrack.h"

// A translucent dark track with a blue gradient bar.
class QBProgressView : public ProgressTrack {
    Q_OBJECT
public:
    explicit QBProgressView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
