#pragma once

#include "platform/LoginItems.h"

class Platform;

// System Events' login items, through osascript. The list cannot be
// watched; it is read again at each refresh.
class MacLoginItems : public LoginItems {
public:
    explicit MacLoginItems(Platform& platform) : platform_(platform) {}
    // "/Applications/Zelvorn.app" when it exists.
    QString installedApplication() override;
    bool appendItem(const QString& applicationPath) override;

    ResultOf<QList<LoginItem>> loginItems() override;
    Result addItem(const QByteArray& path) override;
    // The first login item with the entry's path.
    Result removeItem(const LoginItem& item) override;

private:
    Result runScript(const QString& source, QByteArray* output = nullptr);

    Platform& platform_;
};
