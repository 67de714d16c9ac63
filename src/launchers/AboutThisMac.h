#pragma once

#include "platform/SystemInfo.h"

#include <QString>

// Writes the text to standard error, with a line end unless it has one.
void objc_println(const QString& text);

// A short description of the machine: the system's marketing name and
// version, the model, processor, memory and serial number, with the
// diagnostic report that goes to standard error while it is gathered.
class AboutThisMac {
public:
    // Made on first use (reading the machine once and, on a Mac, writing
    // the sysctl part of the report); kept for the life of the program.
    static AboutThisMac& shareInstall();

    // True where the display brightness cannot be set: a Mac mini, or a
    // machine without a backlight.
    bool getMacModel() const;
    const QString& macModel() const { return macModel_; }
    // The brightness button's tool tip where getMacModel() is true.
    static QString brightnessToolTip();

    // Reads the machine; the system's name comes from the version number
    // where the system does not name itself. Runs commands on some
    // platforms: call it off the main thread.
    static MachineFacts readFacts();
    // The marketing name of a system version integer (1015, 1402...).
    static QString osNameForVersion(qint32 versionInteger);
    // The memory in binary units ("16.00 GiB"); null when unknown.
    static QString memorySize(const MachineFacts& facts);
    // What the window shows for a fact: "—" for one that could not be read.
    static QString shownValue(const QString& value);

    // "sysctl:" and its values.
    static void printSysctlInfo(const MachineFacts& facts);
    // The whole report of the About view, in its order; written on the
    // macOS profile only (the machine is read once at start too, and the
    // sysctl part goes out then).
    static void printReport(const MachineFacts& facts, const QList<ProcessorId>& processors, const Result& processorListing);
    // Reads the machine and its processors and writes the report: what the
    // About view shows. Runs commands: call it off the main thread.
    static MachineFacts readAndReport();

private:
    AboutThisMac();

    QString macModel_;
    bool adjustableBacklight_ = true;
};
