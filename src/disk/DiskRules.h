#pragma once

#include "disk/VolumeObj.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// What the disk manager decides from a volume's record: which actions make
// sense, how an erase or a rename is put to the disk utility, what notice an
// eject ends with and where the list places its boxes.
namespace DiskRules {

inline constexpr int kListWidth = 394;
inline constexpr int kMinimumListHeight = 520;

struct ButtonStates {
    bool open = false;
    bool mount = false;
    bool format = false;
    bool rename = false;
    bool eject = false;
    // The mount button's caption and what pressing it does.
    bool isMount = false;
    QString mountTitle() const;
};

// A volume the running system lives on (/, /boot, /home...) or any volume of
// the disk that holds "/", unless it can be ejected.
bool holdsRunningSystem(const VolumeObj& record, const QList<VolumeRef>& all);
ButtonStates buttonStatesFor(const VolumeObj& record, bool runningSystem);
QString iconFor(const VolumeObj& record);

// Contents of the list, top-left origin.
struct ListLayout {
    int height = kMinimumListHeight;
    QRect builtInTitle;
    QList<QRect> builtInBoxes;
    QRect externalTitle; // null when there is no external volume
    QList<QRect> externalBoxes;
};
ListLayout layoutFor(int builtInCount, int externalCount);

// The file-system choice of the erase dialog for a volume of this type.
struct TypeChoice {
    QString word;
    bool fixed = false;
};
TypeChoice typeChoiceFor(const QString& diskType);
// The menu rows: 0 "ExFAT", 1 "MS-DOS FAT32", 2 "Journaled HFS+"; null otherwise.
QString typeWordForRow(int row);

struct EraseRequest {
    bool apfs = false; // kept APFS, started without waiting
    QString typeWord;
    QString name;
    DiskDevice device;
    // The macOS line names the device by its /dev path.
    bool byDevicePath = false;
};
EraseRequest eraseRequestFor(const VolumeObj& record, const QString& typedName, const QString& typeWord);

// A blank typed name (empty or one space) renames nothing: null.
QString renameNameFor(const VolumeObj& record, const QString& typedName);

struct Notice {
    QString title;
    QString body;
};
std::optional<Notice> ejectNotice(bool ejected, const QString& volumeName, qint32 systemVersion);

} // namespace DiskRules
