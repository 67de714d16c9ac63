#pragma once

#include "disk/VolumeObj.h"

#include <QList>

class DiskBoxViewController;

// What a volume box asks of the disk manager that holds it.
class DiskBoxViewControllerDelegate {
public:
    virtual ~DiskBoxViewControllerDelegate() = default;
    virtual void changeSelectWithVolumeInfo(DiskBoxViewController* box) = 0;
    // Every record of the list the box belongs to: an operation's guard
    // tells the running system's disk by them.
    virtual QList<VolumeRef> listedVolumes() const = 0;
};
