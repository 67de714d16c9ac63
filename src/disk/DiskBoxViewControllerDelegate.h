#pragma once

#include <QString>

class DiskBoxViewController;

// What a volume box asks of the disk manager that holds it.
class DiskBoxViewControllerDelegate {
public:
    virtual ~DiskBoxViewControllerDelegate() = default;
    virtual void changeSelectWithVolumeInfo(DiskBoxViewController* box) = 0;
    // The eject of volumeName went through (or not, with the reason).
    virtual void ejectButtonActionisS(bool ejected, const QString& volumeName) = 0;
};
