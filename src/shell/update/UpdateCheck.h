#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the update dialog shows once the check is done.
struct UpdateOutcome {
    enum class Area { NoNetwork, NoUpdate, NewVersion };

    struct Note {
        int number = 0;
        QString text;
        // "%d:%@" of the number and the note.
        QString line;
        // Measured height of the note in the 200-point column.
        qreal measured = 0;
        // The line's frame in the 391-point content, from the top.
        qreal top = 0;
        qreal height = 0;
    };

    Area area = Area::NoUpdate;
    QString message;
    QList<Note> notes;
    qreal contentWidth = 391;
    qreal contentHeight = 140;
};

// The update check: reachability, the download of the published information
// and the comparison with the installed build number.
namespace UpdateCheck {

inline constexpr int kDownloadTimeoutMs = 15'000;

// Whether the network can be used (the host is the "ReachabilityHost" setting).
bool isCanBeUseNetWork();
// The published information from "IniURL"; nothing when the download fails
// or the body is not a property-list dictionary.
std::optional<QVariantMap> downloadVersionInfo();
struct FetchResult {
    bool networkUsable = false;
    std::optional<QVariantMap> offered;
};
// The network half of the check; run it off the main thread.
FetchResult fetch();
// The outcome of a fetch against the installed build number ("VersionCheck").
UpdateOutcome outcomeOf(const FetchResult& fetched, const QFont& noteFont);

// Compares the offered information with the installed build number.
UpdateOutcome whatIsNewVersionDiff(const std::optional<QVariantMap>& offered, qint64 installed, const QFont& noteFont);
// Height of a text laid out in a column of the given width.
qreal heightForStringDrawing(const QString& text, const QFont& font, qreal width);

} // namespace UpdateCheck
