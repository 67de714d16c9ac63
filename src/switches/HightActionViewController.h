#pragma once

#include "switches/SwitchGrid.h"

namespace Ui {
class HightActionViewController;
}

// The status panel's eight switches, built (and probed) at every opening.
class HightActionViewController : public SwitchGrid {
    Q_OBJECT
public:
    explicit HightActionViewController(QWidget* parent = nullptr, Probing probing = Probing::On);
    ~HightActionViewController() override;

private:
    Ui::HightActionViewController* ui_;
};
