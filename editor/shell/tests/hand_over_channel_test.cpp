/*
 * Runs a real hand-over server on a socket in a temporary folder and checks both what a client
 * gets back and what the server's handlers see. The fixture's handlers turn each event into a line
 * of text, and the tests compare the whole list, so order and duplicates count as well as content.
 * The server is built without listening, so a test calls Listen before it expects a hand-over to
 * succeed. The tests at the end need no server: they pin the byte layout of a record and the names
 * derived from a display.
 */
#include "editor/shell/hand_over_channel.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A server whose handlers record what arrives (on the channel's thread).
class HandOverTest : public ::testing::Test {
protected:
    HandOverTest()
        : m_server([this] { Record("connect"); },
                   [this](const HandOverRecord& r) {
                       // Kind, a space, then the data, so a record {1, ""} is recorded as "1 "
                       // with the space left at the end.
                       Record(std::to_string(r.kind) + " " + r.data);
                       // The handler's result is the reply the client reads; 0 for "refuse" lets a
                       // test see that replies keep their places.
                       return r.data == "refuse" ? 0 : 1;
                   }) {}

    void Record(const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(m_mutex);
        // A copy made under the lock, so the caller compares a snapshot while the server's thread
        // may still be adding lines.
        return m_lines;
    }
    // A connection without records returns before the server has seen it.
    bool WaitForLines(size_t count) {
        // At most 500 rounds of 10 ms, about five seconds, before giving up.
        for (int i = 0; i < 500 && Lines().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Lines().size() == count;
    }

    TempFolderForTest m_folder;
    std::filesystem::path m_socket = m_folder.Path() / "Quarnel-Ostrevan.socket";
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    // Declared last, so it is destroyed first: its handlers use the mutex and the list, and its
    // socket lies in the folder.
    CHandOverServer m_server;
};

TEST_F(HandOverTest, RecordsArriveWholeAndInOrderAfterTheConnectionWithTheirReplies) {
    m_server.Listen(m_socket);
    // 1 + 150 + 1 + 148 + 4 = 304 characters, more than one byte of the length field can hold.
    const std::string longPath = "/" + std::string(150, 'a') + "/" + std::string(148, 'b') + ".qnp";
    ASSERT_EQ(longPath.size(), 304u);
    std::vector<int> replies;
    EXPECT_EQ(HandOverToRunningInstance(
                  m_socket, {{1, "a.qnp"}, {1, longPath}, {1, "refuse"}, {2, "other kind"}, {1, ""}}, &replies),
              HandOverResult::HandedOver);
    EXPECT_EQ(replies, (std::vector<int>{1, 1, 0, 1, 1}));
    // No wait is needed: a reply is the handler's result, so with five replies in, the lines are
    // already recorded.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"connect", "1 a.qnp", "1 " + longPath, "1 refuse", "2 other kind", "1 "}));
    // A connection with no records: only the connect.
    EXPECT_EQ(HandOverToRunningInstance(m_socket, {}), HandOverResult::HandedOver);
    // The six lines from before and one more "connect".
    EXPECT_TRUE(WaitForLines(7));
}

TEST_F(HandOverTest, NothingListeningMeansNoInstanceAndAStoppedServerLeavesNoSocket) {
    EXPECT_EQ(HandOverToRunningInstance(m_socket, {{1, "a.qnp"}}), HandOverResult::NoInstance);
    m_server.Listen(m_socket);
    EXPECT_TRUE(std::filesystem::exists(m_socket));
    m_server.Stop();
    EXPECT_FALSE(std::filesystem::exists(m_socket));
    EXPECT_EQ(HandOverToRunningInstance(m_socket, {{1, "a.qnp"}}), HandOverResult::NoInstance);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(HandOverTest, ASocketLeftByAnEditorThatDiedIsReplaced) {
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, m_socket.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd); // the socket file stays, with nobody behind it
    }
    // A bind to a path that already exists fails, so Listen has to clear the dead socket file
    // first.
    m_server.Listen(m_socket);
    EXPECT_EQ(HandOverToRunningInstance(m_socket, {{1, "x.qnp"}}), HandOverResult::HandedOver);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"connect", "1 x.qnp"}));
}

TEST_F(HandOverTest, AnOversizedRecordEndsItsConnectionOnly) {
    m_server.Listen(m_socket);
    HandOverRecord huge{1, std::string(kMaxHandOverData + 1, 'x')};
    std::vector<int> replies;
    HandOverToRunningInstance(m_socket, {huge}, &replies);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(HandOverToRunningInstance(m_socket, {{1, "after.qnp"}}, &replies), HandOverResult::HandedOver);
    EXPECT_EQ(replies, std::vector<int>{1});
    // The first "connect" belongs to the oversized record, whose connection was announced but
    // whose data never reached the handler.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"connect", "connect", "1 after.qnp"}));
}

TEST_F(HandOverTest, AnotherUsersProcessIsNotServed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to connect as another user";
    // Reachable by anyone, so that only the server's own check stands in the way.
    std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::all);
    m_server.Listen(m_socket);
    std::filesystem::permissions(m_socket, std::filesystem::perms::all);
    // Encoded before the fork, because the server's thread may hold the heap's lock at that moment
    // and the child could then hang on an allocation.
    const std::vector<uint8_t> bytes = EncodeHandOverRecord({1, "evil.qnp"});
    const pid_t child = ::fork();
    if (child == 0) {
        // The child leaves through _exit, which skips the test framework and the destructors it
        // shares with the parent. Codes 3 and 4 mark a failed setup, 1 a reply that should not
        // have come.
        if (::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, m_socket.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(4);
        // The server may already have closed the connection: a refused send counts as no reply.
        if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
            ::_exit(0);
        char reply;
        ::_exit(::read(fd, &reply, 1) == 1 ? 1 : 0); // 0: closed without a reply
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Not even "connect" is recorded, so the user is checked before the connection is announced.
    EXPECT_TRUE(Lines().empty());
}

TEST(HandOverRecord, KindAndLengthAreLittleEndianBeforeTheData) {
    EXPECT_EQ(EncodeHandOverRecord({1, "ab"}), (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}));
    // Four different bytes show the order across the whole field; without data the record is just
    // its eight bytes of header.
    EXPECT_EQ(EncodeHandOverRecord({0x01020304, ""}), (std::vector<uint8_t>{4, 3, 2, 1, 0, 0, 0, 0}));
}

} // namespace

TEST(HandOverNames, OneEditorPerDisplayWhateverItsScreen) {
    // The screen number after the display is dropped, and ':' and '/' become '_', so "../../x"
    // stays a single file name. An empty display adds no hyphen.
    const std::pair<const char*, const char*> cases[] = {
        {":0", "Quarnel-Ostrevan-_0"},
        {":0.0", "Quarnel-Ostrevan-_0"},
        {":1", "Quarnel-Ostrevan-_1"},
        {"localhost:10.1", "Quarnel-Ostrevan-localhost_10"},
        {"wayland-0", "Quarnel-Ostrevan-wayland-0"},
        {"../../x", "Quarnel-Ostrevan-.._.._x"},
        {"", "Quarnel-Ostrevan"},
    };
    for (const auto& [display, name] : cases) {
        EXPECT_EQ(InstanceNameFor(display), name) << display;
        EXPECT_EQ(HandOverSocketNameFor(display), std::string(name) + ".socket") << display;
    }
}
