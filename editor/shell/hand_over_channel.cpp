/*
 * Both ends of a local stream socket over which a second editor process passes records to the
 * first. On the server side one thread accepts a connection, checks its user, calls the connect
 * handler, then reads, handles and answers records until the peer closes, falls silent or sends an
 * oversized length. That thread's waits for input also watch a pipe, which is how Stop makes it
 * return before the descriptors are closed. The client side connects, sends one record and blocks
 * for its one-byte reply before it sends the next.
 */
#include "editor/shell/hand_over_channel.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace {

// A record's header and its wait: a second start sends at once, so a connection that stays silent this
// long is dropped rather than holding the channel.
constexpr size_t kHeaderSize = 8;
constexpr int kSilenceMs = 10000;

// Reads errno when it runs, so it belongs directly after the failed call; cleanup in between could
// replace the code.
[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Lowest byte first whatever the machine's own order: 258 goes out as 02 01 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Each byte is widened before its shift, since a top byte of 128 or more shifted by 24 would not
// fit a signed int.
uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// False when the path with its terminating zero does not fit the address; both ends rely on this
// instead of cutting the path short.
bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // Equality is refused too, because the terminating zero needs a place: with Linux's 108 bytes
    // the longest path is 107.
    if (text.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished peer into an
// error return; otherwise SIGPIPE would by default end the process.
bool SendAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Owns a descriptor for a scope. A negative value is allowed and closes nothing, so the result of
// a failed call can be put in unchecked; copying is off because two owners would close the same
// number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

// The last colon starts the search for the dot, so dots in a host name stay: "host.lan:10.0"
// becomes "host.lan:10", then "host.lan_10" after the prefix and a dash. ":0.0" ends as "_0".
std::string InstanceNameFor(const std::string& display) {
    std::string name = display;
    // ":0.0" and ":0" are one display: the screen after the display number does not count.
    if (const size_t colon = name.rfind(':'); colon != std::string::npos)
        if (const size_t dot = name.find('.', colon); dot != std::string::npos)
            name.resize(dot);
    // The cast matters: isalnum is undefined for negative values, which UTF-8 bytes can be as
    // plain char. A slash is replaced too, so the result stays one file name.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            c = '_';
    return name.empty() ? std::string(kInstanceName) : std::string(kInstanceName) + "-" + name;
}

std::string HandOverSocketNameFor(const std::string& display) {
    return InstanceNameFor(display) + ".socket";
}

// DISPLAY wins when both are set, and a variable set to nothing counts as unset. An empty result
// leads InstanceNameFor to the plain name.
std::string CurrentDisplayName() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return {};
}

// For kind 1 and the data "/a" this gives ten bytes: 01 00 00 00, 02 00 00 00, 2F 61.
// ServeConnection reads them back in the same order.
std::vector<uint8_t> EncodeHandOverRecord(const HandOverRecord& record) {
    std::vector<uint8_t> bytes;
    PutU32(bytes, record.kind);
    PutU32(bytes, static_cast<uint32_t>(record.data.size()));
    bytes.insert(bytes.end(), record.data.begin(), record.data.end());
    return bytes;
}

CHandOverServer::CHandOverServer(ConnectHandler onConnect, RecordHandler onRecord)
    : m_onConnect(std::move(onConnect)), m_onRecord(std::move(onRecord)) {}

CHandOverServer::~CHandOverServer() {
    Stop();
}

// Stopping first lets a running server be moved to another path.
void CHandOverServer::Listen(const std::filesystem::path& socketPath) {
    Stop();
    sockaddr_un address;
    if (!FillAddress(socketPath, address))
        throw std::system_error(std::make_error_code(std::errc::filename_too_long), socketPath.string());
    // A socket left by an editor that ended without removing it; the single-instance lock says none runs.
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is not followed. Anything but a socket
    // is left in place, and bind then fails on it.
    if (::lstat(socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(socketPath.c_str());
    m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        ThrowErrno("socket");
    // The mode is narrowed between bind and listen: the file exists after bind, but no connection
    // is taken until listen.
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(m_listen, 8) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        // Saved before Stop, whose system calls may overwrite errno.
        const int error = errno;
        Stop();
        throw std::system_error(error, std::generic_category(), socketPath.string());
    }
    // Stored only after success, because Stop unlinks the stored path and a failed bind must not
    // remove a file this server did not make.
    m_socketPath = socketPath;
    // The Stop call above set the flag; left set, it would have the thread answer each record with
    // 0.
    m_stopping = false;
    m_thread = std::thread([this] { Serve(); });
}

// The order matters: flag, wake-up byte, join, and only then the closing, so the thread never
// polls a closed or reused descriptor. It waits for a running handler to return, and a handler
// must not call it, as the thread would join itself. A repeated call finds nothing left to do.
void CHandOverServer::Stop() {
    m_stopping = true;
    // The byte is never read back, so the pipe stays readable and later waits of the thread end at
    // once as well.
    if (m_wake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int* fd : {&m_listen, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    if (!m_socketPath.empty()) {
        ::unlink(m_socketPath.c_str());
        m_socketPath.clear();
    }
}

// False on timeout, on a poll error and when Stop has written to the pipe, even if data is ready
// too. A hang-up counts as readable so that the following recv can report the end.
bool CHandOverServer::WaitReadable(int fd, int timeoutMs) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 && !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
    }
}

// The silence limit starts anew with each chunk, so a slow but steady sender is not cut off. False
// also when the peer closes before all bytes are in.
bool CHandOverServer::ReadAll(int fd, void* data, size_t size) const {
    auto* p = static_cast<uint8_t*>(data);
    while (size > 0) {
        if (!WaitReadable(fd, kSilenceMs))
            return false;
        const ssize_t n = ::recv(fd, p, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Connections are served one after another; others wait in the listen queue. The -1 means no time
// limit, so only Stop or a poll error ends the loop.
void CHandOverServer::Serve() {
    while (WaitReadable(m_listen, -1)) {
        const int connection = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        FileDescriptor closer(connection);
        ServeConnection(connection);
    }
}

void CHandOverServer::ServeConnection(int connection) {
    // The folder is the user's alone; the peer's user is checked as well, so that nothing else can open
    // files in this editor.
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid())
        return;
    if (m_onConnect)
        m_onConnect();
    for (;;) {
        uint8_t header[kHeaderSize];
        if (!ReadAll(connection, header, sizeof header))
            return;
        HandOverRecord record;
        record.kind = GetU32(header);
        const uint32_t size = GetU32(header + 4);
        // Checked before the resize, so a length from the peer cannot force a huge allocation:
        // 1048576 bytes still pass, one more ends the connection.
        if (size > kMaxHandOverData)
            return;
        record.data.resize(size);
        if (size > 0 && !ReadAll(connection, record.data.data(), size))
            return;
        // A record that arrives while Stop is under way gets 0 without reaching the handler. The
        // result is cut to one byte, so handlers must stay within 0 to 255.
        const uint8_t reply = m_stopping ? 0 : static_cast<uint8_t>(m_onRecord ? m_onRecord(record) : 0);
        if (!SendAll(connection, &reply, 1))
            return;
    }
}

// Once connected, the result is HandedOver even if sending breaks off; fewer replies than records
// shows where it ended. The wait for a reply has no time limit and lasts as long as the running
// editor's handler.
HandOverResult HandOverToRunningInstance(const std::filesystem::path& socketPath,
                                         const std::vector<HandOverRecord>& records, std::vector<int>* replies) {
    sockaddr_un address;
    if (!FillAddress(socketPath, address))
        return HandOverResult::NoInstance;
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0 || ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return HandOverResult::NoInstance;
    for (const HandOverRecord& record : records) {
        const std::vector<uint8_t> bytes = EncodeHandOverRecord(record);
        uint8_t reply = 0;
        ssize_t n;
        if (!SendAll(fd.Get(), bytes.data(), bytes.size()))
            break;
        do
            n = ::recv(fd.Get(), &reply, 1, 0);
        while (n < 0 && errno == EINTR);
        if (n != 1)
            break; // the running editor went away
        if (replies)
            replies->push_back(reply);
    }
    return HandOverResult::HandedOver;
}
