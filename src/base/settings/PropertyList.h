#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// XML and binary property lists to Qt values and back (libplist):
// dict -> QVariantMap, array -> QVariantList, string -> QString,
// integer -> qint64 (quint64 above the signed range), real -> double,
// bool -> bool, date -> QDateTime (UTC), data -> QByteArray.
namespace PropertyList {

enum class Format { Xml, Binary };

// Invalid QVariant when the bytes are not a property list, including one
// nested deeper than a few hundred levels or one with a key libplist cannot
// hand over.
QVariant parse(const QByteArray& bytes, Format* format = nullptr);
// Empty when the file is missing, unreadable, not a property list or not a
// dictionary; ok tells these apart from a real empty dictionary.
QVariantMap readDictionary(const QString& path, Format* format = nullptr, bool* ok = nullptr);

// Empty when a value has no property-list form.
QByteArray serialize(const QVariant& value, Format format);

// Written to a temporary file that then takes the place of path, so a write
// cut short leaves the old file whole.
bool writeDictionary(const QString& path, const QVariantMap& dictionary, Format format);

} // namespace PropertyList
