#pragma once

#include "support/Sandbox.h"
#include "uninstaller/AMAppItem.h"

#include <QProcess>

#include <QString>
#include <QStringList>

// A small home with one application of each kind, neighbours that share
// folders or names with them, and files that belong (or only seem to
// belong) to them:
// - "Foo Studio", an AppImage in ~/Applications with the desktop entry
//   org.example.FooStudio.desktop, version 1.2;
// - "Bar", a folder application ~/Applications/Bar (bar.desktop);
// - "Qux", a desktop entry of the user's own (qux.desktop);
// - "Zed", a Flatpak for this user (org.example.Zed, version 3.1);
// - "Pkg" and "Foo Tools", entries of the distribution (running /usr/bin/true);
// - "Rogue", an AppImage without an entry in ~/Applications/Games, next to a
//   link back to its own folder, the folders of "Baz" and "Quux" and a save
//   file; a link to Rogue beside it;
// - "Wrench" in ~/Applications/Tools, beside the AppImage "Helper";
// - in the folder standing for /opt: "Alpha" and "Beta" in one vendor's
//   folder, "Solo" alone in its own;
// - "Foo" (an AppImage, org.example.Foo) beside the installed "Foo Bar"
//   (an AppImage, com.foobar.FooBar); "Fapp", a Flatpak (org.foo.Fapp);
//   Flatpak entries naming "--all" as their application;
// - leftovers of Foo Studio by name, squeezed name, identifier and case, and
//   decoys that must stay out of its list.
struct FixtureHome {
    explicit FixtureHome(Sandbox& sandbox);

    QString home(const QString& relative = {}) const;
    QString config(const QString& relative) const;
    QString data(const QString& relative) const;
    QString opt(const QString& relative) const;

    // Writes a desktop entry of an application.
    QString entry(const QString& path, const QStringList& lines) const;
    QString autostart(const QString& name, const QString& exec) const;
    // Makes Bar's program a real one (a copy of sleep) and starts it.
    bool startBar(QProcess& process) const;

    Sandbox& sandbox;
    QString studioAppImage;
    QString barFolder;
    QString quxEntry;
    QString zedInstallation;
    QString pkgEntry;
    QString fooToolsEntry;
    QString rogueAppImage;
    QString games;
    QString bazFolder;
    QString quuxFolder;
    QString wrenchFolder;
    QString helperAppImage;
    QString alphaFolder;
    QString betaFolder;
    QString soloFolder;
    QString fooAppImage;
    QString fooBarAppImage;
    QString fappInstallation;
    // Foo Studio's leftovers in the order they are listed, those of them
    // offered unticked, and its decoys.
    QStringList studioLeftovers;
    QStringList studioUnticked;
    QStringList studioDecoys;
};

// The record of that path among items, or none.
AppItemRef byPath(const QList<AppItemRef>& items, const QString& path);
QStringList paths(const QList<AppItemRef>& items);
