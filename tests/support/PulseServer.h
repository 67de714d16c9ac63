#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

class Sandbox;

// A private PulseAudio for one test: its socket lives in the sandbox's
// XDG_RUNTIME_DIR, it has one null sink "zelvorn_test" as the default sink,
// and it never touches the machine's sound.
class PulseServer {
public:
    explicit PulseServer(Sandbox& sandbox);
    ~PulseServer();

    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool isRunning() const { return running_; }
    void stop();

    // pactl against this server with LC_ALL=C; its standard output.
    QByteArray pactl(const QStringList& arguments) const;
    // The sink's first channel on PulseAudio's scale (65536 = 100 %); -1 when unreadable.
    qint64 rawVolume() const;
    bool muted() const;
    void setRawVolume(qint64 raw);
    void setMuted(bool muted);

    static inline const QString kSink = QStringLiteral("zelvorn_test");

private:
    QProcess daemon_;
    bool running_ = false;
};
