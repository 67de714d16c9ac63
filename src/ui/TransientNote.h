#pragma once

#include <QWidget>

class QLabel;

// A short message that floats over the bottom of a window for a few seconds,
// for a failure the user caused with a click in that window. Dark on light
// windows, light on dark ones (a window names its surface colour in the
// property kSurfaceProperty; otherwise its palette decides). A new note
// replaces the one shown.
class TransientNote : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSurfaceProperty = "zelvornSurfaceColor";
    static constexpr int kShownMs = 3500;

    // Shows text in the window that holds widget; nothing when widget is null.
    static TransientNote* show(QWidget* widget, const QString& text);
    // The note shown in the window that holds widget, if any.
    static TransientNote* current(QWidget* widget);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TransientNote(QWidget* window, const QString& text);
    void place();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* label_;
    QColor fill_;
};
