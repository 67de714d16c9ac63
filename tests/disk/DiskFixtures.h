#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class Sandbox;

// A diskutil stand-in answering "list -plist" and "info -plist /dev/ID" from
// a whole Mac's captured property lists (tests/fixtures/disk/<machine>/).
void answerDiskutilFrom(Sandbox& sandbox, const QString& machine);
// The same from dictionaries built by the test: list, then ID → information.
void answerDiskutil(Sandbox& sandbox, const QVariantMap& list, const QVariantMap& informationById);
// An lsblk stand-in answering with a captured JSON file of fixtures/disk/.
void answerLsblkFrom(Sandbox& sandbox, const QString& fixture);

// The "volumePath" of each description, in order.
QStringList volumePaths(const QVariantList& descriptions);
