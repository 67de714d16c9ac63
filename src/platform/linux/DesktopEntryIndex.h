#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The installed applications' desktop entries (applications/ under
// XDG_DATA_HOME and each XDG_DATA_DIRS folder, the earlier folder winning for
// one desktop-file ID), keyed by the real path of the program each runs.
// Entries that are hidden, not shown in menus, run in a terminal, or start
// through an interpreter or launcher (whose process would not be the
// application's own) are left out. The index is rebuilt when one of the
// folders changes. Not thread-safe: the owner serialises calls.
class DesktopEntryIndex {
public:
    struct Entry {
        QString id;
        QString path;
        // The Name in the current locale when the entry has one.
        QString name;
        QString icon;
    };

    // Rebuilds when a folder was added, removed or changed since the last build.
    void refreshIfChanged();
    // Counts the builds: entries handed out before the latest one are gone.
    quint64 generation() const { return generation_; }
    // The entry running this program (a real path), or null.
    const Entry* entryForExecutable(const QString& program) const;
    // The shown entry with this desktop-file ID ("org.gnome.Nautilus.desktop"),
    // or null; whatever program it runs.
    const Entry* entryForId(const QString& id) const;
    // The shown entry read from this file, or null.
    const Entry* entryForFile(const QString& path) const;

    // What the index takes from one entry file's contents: the entry when it
    // is shown and installed, with the real paths of the programs it runs
    // (TryExec's and Exec's, unless Exec starts an interpreter or launcher).
    struct Reading {
        Entry entry;
        QStringList programs;
    };
    static std::optional<Reading> readEntry(const QByteArray& contents, const QString& id, const QString& path);

    static QStringList applicationFolders();
    // The words of an Exec line with its field codes dropped, from the
    // program on: "env" and its assignments are skipped. Empty when the line
    // does not parse.
    static QStringList execArguments(const QString& exec);
    // The first of those words; null when there is none.
    static QString execProgram(const QString& exec);

private:
    void rebuild(const QStringList& folders);
    bool changed(const QStringList& folders) const;

    bool built_ = false;
    quint64 generation_ = 0;
    QStringList folders_;
    // Every folder walked, with its modification time (-1: missing).
    QHash<QString, qint64> stamps_;
    QHash<QString, Entry> byExecutable_;
    QHash<QString, Entry> byId_;
    // File path to ID.
    QHash<QString, QString> idOfFile_;
};
