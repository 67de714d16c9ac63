#pragma once

#include "platform/LoginItems.h"

#include <QString>

// One row of the startup items: the login item as the platform listed it.
// Rows are shared by the list and whoever acts on them, so a click acts on
// the row it was made for even after the list changed.
struct ASLoginStartItem {
    explicit ASLoginStartItem(LoginItem item) : entry(std::move(item)) {}

    const QString& name() const { return entry.name; }
    const QString& path() const { return entry.path; }

    LoginItem entry;
};
