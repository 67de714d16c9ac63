#pragma once

#include "uninstaller/AppRowDelegate.h"

// The "打开" cell: the row's band with the word as a link.
class OpenLinkDelegate : public AppRowDelegate {
    Q_OBJECT
public:
    explicit OpenLinkDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
