#pragma once

#include "support/Sandbox.h"

#include <QString>
#include <QStringList>

// A small home with one application of each kind and files that belong (or
// only seem to belong) to them:
// - "Foo Studio", an AppImage in ~/Applications with the desktop entry
//   org.example.FooStudio.desktop, version 1.2;
// - "Bar", a folder application ~/Applications/Bar (bar.desktop);
// - "Qux", a desktop entry of the user's own (qux.desktop);
// - "Zed", a Flatpak for this user (org.example.Zed, version 3.1);
// - "Pkg", an entry of the distribution (running /usr/bin/true);
// - "Rogue", an AppImage without an entry in ~/Applications/Games, next to a
//   link back to its own folder;
// - leftovers of Foo Studio by name, squeezed name, identifier and case, and
//   decoys that must stay out of its list.
struct FixtureHome {
    explicit FixtureHome(Sandbox& sandbox);

    QString home(const QString& relative = {}) const;
    QString config(const QString& relative) const;
    QString data(const QString& relative) const;

    // Writes an executable file.
    QString entry(const QString& path, const QStringList& lines) const;

    Sandbox& sandbox;
    QString fooAppImage;
    QString barFolder;
    QString quxEntry;
    QString zedInstallation;
    QString pkgEntry;
    QString rogueAppImage;
    // Foo Studio's leftovers, in the order they are listed, and its decoys.
    QStringList fooLeftovers;
    QStringList fooDecoys;
};
