#include "app/MyNSApplication.h"

#include "base/InterfaceLanguage.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPixmapCache>
#include <QWidget>

MyNSApplication::MyNSApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InterfaceLanguage::install(InterfaceLanguage::fromDesktop());
    // Under a style sheet a widget paints with palettes made anew, and the
    // style keys its cached pixmaps by palette: a restyled tab, a re-parented
    // list or a rebuilt panel adds entries nobody asks for again, kept while
    // new ones keep coming. Qt's 10 MB takes hours to fill, mostly with those.
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
}

QByteArray MyNSApplication::editingAction(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        switch (event.key()) {
        case Qt::Key_X:
            return "cut";
        case Qt::Key_C:
            return "copy";
        case Qt::Key_V:
            return "paste";
        case Qt::Key_Z:
            return "undo";
        case Qt::Key_A:
            return "selectAll";
        default:
            return {};
        }
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && event.key() == Qt::Key_Z)
        return "redo";
    return {};
}

bool MyNSApplication::sendAction(const QByteArray& action)
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        const QMetaObject* meta = widget->metaObject();
        if (meta->indexOfMethod(QByteArray(action + "()").constData()) >= 0 && widget->isEnabled())
            return QMetaObject::invokeMethod(widget, action.constData());
    }
    return false;
}

bool MyNSApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QByteArray action = editingAction(*static_cast<QKeyEvent*>(event));
        if (!action.isEmpty() && sendAction(action))
            return true;
    }
    return QApplication::notify(receiver, event);
}
