#pragma once

#include <QApplication>

class QKeyEvent;

// The application object. Qt's own dialogs speak the window's language
// (InterfaceLanguage). Before normal dispatch it routes the editing
// shortcuts (Control standing for Command: X, C, V, Z, A, and Shift+Z for
// redo) to the first widget up from the focus that can take the action.
class MyNSApplication : public QApplication {
    Q_OBJECT
public:
    MyNSApplication(int& argc, char** argv);

    // What the pixmap cache may hold: the window's own drawing fits well
    // within it.
    static constexpr int kPixmapCacheKb = 2 * 1024;

    bool notify(QObject* receiver, QEvent* event) override;

    // The editing action a key press asks for ("cut", "copy", "paste",
    // "undo", "selectAll", "redo"), or empty.
    static QByteArray editingAction(const QKeyEvent& event);
    // Sends the action up from the focus widget; true when one took it.
    static bool sendAction(const QByteArray& action);
};
