#pragma once

#include "cleanup/FileNodeList.h"
#include "fs/FolderHandle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <memory>

class NodeStore;
struct ScanOrigin;

// An 8-byte count kept at 4-byte alignment, so that nodes, and the names
// right behind them, pack on 4 bytes.
class Packed64 {
public:
    Packed64(quint64 value = 0) { set(value); }
    operator quint64() const
    {
        quint64 value;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }
    Packed64& operator=(quint64 value)
    {
        set(value);
        return *this;
    }

private:
    void set(quint64 value) { std::memcpy(bytes_, &value, sizeof value); }
    alignas(4) unsigned char bytes_[8];
};

// One entry of the cleanup tree. Names are kept as the file system's own
// bytes, so a name that is not valid UTF-8 can still be trashed or deleted.
// A tree holds up to millions of nodes, so a node is kept small: a path is
// composed from the father chain up to the scan's origin; a node sits in a
// chunk of the store of the thread that made it, with its name right behind
// it and, for a folder only, its list of children in between; the chunk
// says which scan it belongs to. A node lives as long as its origin, which
// whoever shows or removes it holds (keeper()). Lists and fields are touched
// on the main thread only; the scanner hands its changes over (EumeRoot).
class FileNode {
public:
    FileNode(const FileNode&) = delete;
    FileNode& operator=(const FileNode&) = delete;

    QString name() const;
    // The bytes of the name, without a copy: valid while the node lives.
    QByteArray nativeName() const { return QByteArray::fromRawData(terminatedName(), nameLength()); }
    // The same bytes, ended by a NUL, for a system call.
    const char* terminatedName() const { return reinterpret_cast<const char*>(this + 1) + (isDirectory() ? sizeof(FileNodeList) : 0); }
    QString path() const;
    QByteArray nativePath() const;
    // The last path component, as shown.
    QString displayName() const;
    bool isDirectory() const { return (nameAndKind_ & kDirectoryBit) != 0; }
    // On the protected-path list.
    bool isSystemFile() const;
    FileNode* father() const { return father_.get(); }
    // A file's list is always empty.
    const FileNodeList& children() const { return isDirectory() ? *listOfFolder() : noChildren(); }
    // The list a folder's children join or leave. A file has none to change.
    FileNodeList& mutableChildren();
    // The scanned folder a first-level node was found in: its path with
    // links resolved and what it was. Removals open it again and go
    // beneath it. Empty for nodes no scan made.
    const QByteArray& listedFolderPath() const;
    FileIdentity listedFolder() const;
    // Holding it keeps this node, those above it and all their names.
    std::shared_ptr<ScanOrigin> keeper() const;

    // What the scan found under this name, so a removal takes nothing
    // else. The device is the scanned folder's: scans never leave it.
    void setIdentity(const FileIdentity& identity);
    FileIdentity identity() const { return identityOn(listedFolder().device); }
    // The same, where the device is known already.
    FileIdentity identityOn(dev_t device) const;

    Packed64 size;

private:
    friend class NodeStore;
    static constexpr quint16 kDirectoryBit = 0x8000;

    // Made by a store, which puts the name (and a folder's list) behind it.
    FileNode(quint16 nameLength, bool isDirectory, FileNode* father);
    ~FileNode() = default;
    const ScanOrigin& origin() const;
    quint16 nameLength() const { return nameAndKind_ & ~kDirectoryBit; }
    // A folder is placed on 8 bytes, so its list is too.
    const FileNodeList* listOfFolder() const { return reinterpret_cast<const FileNodeList*>(this + 1); }
    static const FileNodeList& noChildren();

    Packed64 inode_;
    Packed64 born_;
    // None for a first-level node: its origin holds where it is.
    NodeRef father_;
    // A file system's names are at most a few hundred bytes; the top bit
    // says it is a folder.
    quint16 nameAndKind_;
    // The type bits of the mode, shifted into a byte. Written by the
    // scanning thread, so it shares no byte with what the window writes.
    quint8 type_ = 0;

public:
    // 0 not ticked, 1 ticked, 2 partly ticked.
    quint8 state : 2 = 1;
    // Expanded in the tree view.
    bool isExpand : 1 = false;
    // The last removal run could not trash or delete it.
    bool removeFailed : 1 = false;
};
