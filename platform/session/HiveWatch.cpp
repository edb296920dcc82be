// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/session/HiveWatch.h"

#include "platform/registry/HiveFile.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <system_error>
#include <tuple>

namespace {

// What a write changes: the time and size of the hive and of its
// write-ahead log. Readers create and remove the log and its index, but
// leave both files as they found them.
struct HiveState {
    std::optional<std::filesystem::file_time_type> HiveTime;
    std::uintmax_t HiveSize = 0;
    std::optional<std::filesystem::file_time_type> LogTime;
    std::uintmax_t LogSize = 0;
    bool operator==(const HiveState &) const = default;
};

// Longer than any one write of the hive takes, well within the two seconds
// in which a changed setting must apply.
constexpr int SettleMs = 500;

std::filesystem::path LogPath(const std::filesystem::path &hive) {
    return hive.string() + "-wal";
}

void Stat(const std::filesystem::path &path, std::optional<std::filesystem::file_time_type> &time,
          std::uintmax_t &size) {
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    const auto bytes = std::filesystem::file_size(path, error);
    if (error) {
        time.reset();
        size = 0;
        return;
    }
    time = modified;
    size = bytes;
}

HiveState StateOf(const std::filesystem::path &hive) {
    HiveState state;
    Stat(hive, state.HiveTime, state.HiveSize);
    Stat(LogPath(hive), state.LogTime, state.LogSize);
    return state;
}

class Watch {
public:
    Watch(std::filesystem::path hive, std::function<void()> changed)
        : FHive(std::move(hive)), FChanged(std::move(changed)), FLast(StateOf(FHive)) {
        const auto onEvent = [this](const QString &) { Look(); };
        QObject::connect(&FWatcher, &QFileSystemWatcher::directoryChanged, onEvent);
        QObject::connect(&FWatcher, &QFileSystemWatcher::fileChanged, onEvent);
        FSettle.setSingleShot(true);
        QObject::connect(&FSettle, &QTimer::timeout, [this] { FChanged(); });
        WatchFiles();
    }

    bool Watching() const { return !FWatcher.directories().isEmpty(); }

private:
    // The folder reports the log appearing; the files report writes. A file
    // that went away is dropped from the watch, so each look adds them again.
    void WatchFiles() {
        const auto add = [this](const std::filesystem::path &path) {
            const QString name = QString::fromStdString(path.string());
            if (std::filesystem::exists(path) && !FWatcher.files().contains(name) &&
                !FWatcher.directories().contains(name))
                FWatcher.addPath(name);
        };
        add(FHive.parent_path());
        add(FHive);
        add(LogPath(FHive));
    }

    void Look() {
        WatchFiles();
        const HiveState now = StateOf(FHive);
        if (now == FLast)
            return;
        FLast = now;
        FChanged();
        // A transaction still being written when the first notice came
        // becomes visible through the log's index, which reports nothing:
        // the hive is read once more when the writes have settled.
        FSettle.start(SettleMs);
    }

    std::filesystem::path FHive;
    std::function<void()> FChanged;
    HiveState FLast;
    QFileSystemWatcher FWatcher;
    QTimer FSettle;
};

} // namespace

bool WatchHive(std::function<void()> changed) {
    std::filesystem::path hive = registry::HivePath();
    std::error_code ignored;
    std::filesystem::create_directories(hive.parent_path(), ignored);
    // Kept until the process ends.
    static Watch *watch = nullptr;
    delete watch;
    watch = new Watch(std::move(hive), std::move(changed));
    return watch->Watching();
}
