#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the update dialog shows once the check is done.
struct UpdateOutcome {
    // CheckFailed: the information could not be had or made no sense.
    // FromPackageManager: this build has no update server of its own.
    enum class Area { NoNetwork, NoUpdate, NewVersion, CheckFailed, FromPackageManager };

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
// A few kilobytes are expected; more is not update information.
inline constexpr qint64 kMaxReplyBytes = 1024 * 1024;
// Notes beyond these are not shown.
inline constexpr int kMaxNotesShown = 50;
// What the dialog says when the check failed.
inline constexpr char kCheckFailedText[] = QT_TRANSLATE_NOOP("UpdateCheck", "检查更新失败，请稍后再试。");
// What it says where the system's package manager brings the updates.
inline constexpr char kPackageManagerText[] = QT_TRANSLATE_NOOP("UpdateCheck", "Zelvorn 的更新由系统的软件包管理器提供");
inline constexpr char kPackageManagerHint[] = QT_TRANSLATE_NOOP("UpdateCheck", "请用系统的软件更新工具（如“软件”或 apt）获取新版本。");

// Whether the network can be used (the host is the "ReachabilityHost" setting).
bool isCanBeUseNetWork();
// The published information from "IniURL"; nothing when the download fails,
// the reply is larger than kMaxReplyBytes or the body is not a property-list
// dictionary.
std::optional<QVariantMap> downloadVersionInfo();
struct FetchResult {
    // False for a build without an update server ("IniURL"): nothing is asked.
    bool hasServer = true;
    bool networkUsable = false;
    std::optional<QVariantMap> offered;
};
// The network half of the check; run it off the main thread.
FetchResult fetch();
// The outcome of a fetch against the installed build number ("VersionCheck").
UpdateOutcome outcomeOf(const FetchResult& fetched, const QFont& noteFont);

// A build number from a property-list value (a number or numeric text);
// absent when missing or when no integer can hold it.
std::optional<qint64> buildNumber(const QVariant& value);
// Compares the offered information with the installed build number: the
// check failed when nothing was offered or its build number is unusable;
// at most kMaxNotesShown notes.
UpdateOutcome whatIsNewVersionDiff(const std::optional<QVariantMap>& offered, qint64 installed, const QFont& noteFont);
// Opens the download page ("UpdateURL") in the browser; nothing where none
// is kept.
void openUpdatePage();
// Height of a text laid out in a column of the given width.
qreal heightForStringDrawing(const QString& text, const QFont& font, qreal width);

} // namespace UpdateCheck
