/*
 * Presents the login item rows as a two-column table without keeping a copy: counts and cells are
 * looked up in the source at the moment a view asks. When the source reports a change, the model
 * resets and views ask again. The one thing stored here is a cache of icons by name, which
 * survives those resets.
 */
#include "startup/StartupItemsModel.h"

#include "base/format/Format.h"
#include "startup/StartupItems.h"

#include <QDir>

StartupItemsModel::StartupItemsModel(StartupItems* source, QObject* parent) : QAbstractTableModel(parent), source_(source)
{
    connect(source, &StartupItems::itemsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

QString StartupItemsModel::columnIdentifier(int column)
{
    return column == NameColumn ? QStringLiteral("Name") : QStringLiteral("Remove");
}

int StartupItemsModel::rowCount(const QModelIndex& parent) const
{
    // Zero below a valid parent, since a table has no child rows, and zero once the source is
    // gone.
    return parent.isValid() || !source_ ? 0 : int(source_->allItems().size());
}

int StartupItemsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QIcon StartupItemsModel::iconFor(const QString& name) const
{
    // A cached icon skips the theme lookup; the substitute chosen for a name that was not found is
    // cached as well.
    auto it = icons_.constFind(name);
    if (it != icons_.constEnd())
        return *it;
    QIcon icon;
    // An absolute path is loaded as a file, other text is taken as a theme icon name. An empty
    // name goes straight to the generic icon.
    if (QDir::isAbsolutePath(name))
        icon = QIcon(name);
    else if (!name.isEmpty())
        icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    // Without an icon theme our own glyphs stand in: a document for folders
    // and files, an application for the rest.
    if (icon.isNull()) {
        // With no theme, "text-plain" ends as the document glyph and an empty name as the
        // application glyph.
        const bool document = name.startsWith(QLatin1String("folder")) || name.startsWith(QLatin1String("text-"))
                              || name.startsWith(QLatin1String("image-")) || name.startsWith(QLatin1String("application-pdf"));
        icon = QIcon(document ? QStringLiteral(":/images/ic_docs.svg") : QStringLiteral(":/images/ic_apps.svg"));
    }
    icons_.insert(name, icon);
    return icon;
}

QVariant StartupItemsModel::data(const QModelIndex& index, int role) const
{
    // An index made before the list shrank can still arrive, so the row is checked against the
    // current rows.
    if (!source_ || !index.isValid() || index.row() >= source_->allItems().size())
        return {};
    const LoginItem& item = source_->allItems().at(index.row())->entry;
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == RemoveColumn)
            return removeTitle();
        return item.resolvable ? item.name : item.name + tr("（已失效）");
    case Qt::DecorationRole:
        return index.column() == NameColumn ? QVariant::fromValue(iconFor(item.icon)) : QVariant();
    case Qt::ToolTipRole:
        return index.column() == NameColumn ? item.path : QVariant();
    case Qt::ForegroundRole:
        if (index.column() == RemoveColumn)
            return QVariant::fromValue(getColor(89, 143, 255, 1));
        return QVariant::fromValue(item.resolvable ? getColor(51, 57, 81, 1) : getColor(153, 156, 168, 1));
    case ColumnIdentifierRole:
        return columnIdentifier(index.column());
    case PathRole:
        return item.path;
    case ResolvableRole:
        return item.resolvable;
    default:
        return {};
    }
}

QVariant StartupItemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == ColumnIdentifierRole))
        return columnIdentifier(section);
    return {};
}
