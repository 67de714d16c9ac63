/*
 * Asks the X server whether a compositor is running and records the answer as the window's
 * translucency attribute. updateShape() reads that attribute instead of asking again, so setUp()
 * has to come first and a compositor started or stopped later does not change the choice.
 */
#include "ui/RoundedWindow.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <cstdlib>

#include <xcb/xcb.h>

namespace RoundedWindow {

bool compositingActive()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> (EWMH).
    xcb_connection_t* connection = x11->connection();
    const QByteArray name = "_NET_WM_CM_S0";
    // The argument 1 means "only if it exists": an atom nobody has interned comes back as
    // XCB_ATOM_NONE and is not created.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    // XCB replies are allocated with malloc and belong to the caller, so the value is copied out
    // before the reply is freed.
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return owned;
}

void setUp(QWidget* window)
{
    window->setAttribute(Qt::WA_TranslucentBackground, compositingActive());
}

void updateShape(QWidget* window, qreal radius)
{
    if (window->testAttribute(Qt::WA_TranslucentBackground)) {
        window->clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(window->rect()), radius, radius);
    // A mask has whole-pixel edges, so the curve is rounded to integer points.
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace RoundedWindow
