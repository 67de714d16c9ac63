#pragma once

#include "disk/DiskRules.h"
#include "disk/MakeSureFormatViewController.h"
#include "disk/VolumeObj.h"

#include <QPointer>
#include <QWidget>

class RenameVolume;
struct OperationOutcome;
class PopStatusAttachedWindow;
class QLabel;
class QLineEdit;
class TextImageButton;

// One volume of the list: icon, name, used/free sizes, the selection mark,
// and the rename field. It runs its volume's type query on the disk queue,
// asks before the rename and the erase and shows what they came to; the
// erase outlives it.
class DiskBoxViewController : public QWidget {
    Q_OBJECT
public:
    explicit DiskBoxViewController(QWidget* parent = nullptr);
    ~DiskBoxViewController() override;

    void setVolumeInfo(const VolumeRef& record) { volumeInfo = record; }
    const VolumeRef& volume() const { return volumeInfo; }
    // Every record of the list the box belongs to: an operation's guard
    // tells the running system's disk by them. None: the box's own record.
    void setListedVolumes(const QList<VolumeRef>& records) { listed_ = records; }

    void changeValue();
    // On each selection the manager calls this on every listed box, with true for the chosen one
    // and false for the others.
    void changeSelectButStart(bool selected);
    void mouseDownAction();
    void getTypeForVoluem();

    void renameButtonAction();
    void renameCancelButtonAction();
    void renameOkButtonAction();
    void formatButtonAction();
    void makeSureToFormatSelectVolumeWithName(const QString& name, const QString& type);

    // For views and tests.
    QString iconName() const { return iconName_; }
    bool isSelectedMark() const { return selected_; }
    MakeSureFormatViewController* formatDialog() const;

signals:
    // A click on the box.
    void picked(DiskBoxViewController* box);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<VolumeRef> listed() const;
    void showRenamed(const RenameVolume& renaming, const OperationOutcome& outcome);
    void showLabels(bool shown);
    void showNote(const QString& note);

    VolumeRef volumeInfo;
    TextImageButton* saveButton = nullptr;
    TextImageButton* cancelButton = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* usedLabel = nullptr;
    QLabel* noteLabel = nullptr;
    QLabel* selectBut = nullptr;
    QPointer<PopStatusAttachedWindow> makeSureFormatVC;
    QList<VolumeRef> listed_;
    QWidget* renameView = nullptr;
    QLineEdit* renameTextField = nullptr;
    QLabel* iconImageView = nullptr;
    QString iconName_;
    bool selected_ = false;
};
