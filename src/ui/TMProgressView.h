#pragma once

#include "ui/ProgressTrack.h"

class TMProgressBar;

// A light track with the task manager's load bar.
class TMProgressView : public ProgressTrack {
    Q_OBJECT
public:
    explicit TMProgressView(QWidget* parent = nullptr);
    TMProgressBar* bar() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
