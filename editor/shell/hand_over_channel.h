#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The hand-over between a second start of the editor and the running one: a local socket in the user's
// own folder (0700) that serves only processes of the same user. A second start connects, which brings
// the running editor to the front, and sends one record per command-line argument; each waits for the
// running editor's reply before the next goes.
//
// A record: kind (uint32, little-endian; 1 is a path to open), data length (uint32), the data (the whole
// path, UTF-8). The reply: one byte, the handler's result (1 opened or activated, else 0).

inline constexpr char kInstanceName[] = "Quarnel-Ostrevan";
// The running editor's socket, in the user's temporary folder.
inline constexpr char kHandOverSocketName[] = "Quarnel-Ostrevan.socket";

// One editor runs per user and display: the instance's name for a display (as the DISPLAY or
// WAYLAND_DISPLAY variable names it; the screen number and any character beyond letters, digits, dots and
// dashes do not count), and its socket's. Without a display, the plain names.
std::string InstanceNameFor(const std::string& display);
std::string HandOverSocketNameFor(const std::string& display);
// The display this process shows on.
std::string CurrentDisplayName();
inline constexpr uint32_t kHandOverPathRecord = 1;
// Longer data ends the connection: no path comes near it.
inline constexpr uint32_t kMaxHandOverData = 1 << 20;

struct HandOverRecord {
    uint32_t kind = kHandOverPathRecord;
    std::string data;
};

std::vector<uint8_t> EncodeHandOverRecord(const HandOverRecord& record);

// The running editor's end. The handlers run on the channel's own thread, one connection and one record
// at a time; the connect handler first, then the record handler for each record in order.
class CHandOverServer {
public:
    using ConnectHandler = std::function<void()>;
    using RecordHandler = std::function<int(const HandOverRecord&)>;

    CHandOverServer(ConnectHandler onConnect, RecordHandler onRecord);
    ~CHandOverServer(); // Stop
    CHandOverServer(const CHandOverServer&) = delete;
    CHandOverServer& operator=(const CHandOverServer&) = delete;

    // Listens on the socket (replacing a stale one; the caller holds the single-instance lock) and starts
    // the thread. Throws std::system_error when the socket cannot be made.
    void Listen(const std::filesystem::path& socketPath);
    // Ends the thread and removes the socket. A handler still waiting sees IsStopping().
    void Stop();
    bool IsStopping() const { return m_stopping; }

private:
    void Serve();
    void ServeConnection(int connection);
    bool WaitReadable(int fd, int timeoutMs) const;
    bool ReadAll(int fd, void* data, size_t size) const;

    ConnectHandler m_onConnect;
    RecordHandler m_onRecord;
    std::filesystem::path m_socketPath;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

enum class HandOverResult {
    NoInstance, // nothing listens (no editor, or it has no main window yet)
    HandedOver,
};

// The second start's end: connects and sends the records in order, waiting for each reply (appended to
// `replies` when given).
HandOverResult HandOverToRunningInstance(const std::filesystem::path& socketPath,
                                         const std::vector<HandOverRecord>& records,
                                         std::vector<int>* replies = nullptr);
